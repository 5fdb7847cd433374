/*
 * Runs the launcher's smoke run as a chain of steps over the event loop. start queues openViewer,
 * whose SmokeCheck reports to viewerDone. viewerDone queues openRemoteSetup, whose SetupSmokeCheck
 * reports to remoteSetupDone. Every failure, the skip and the final result go through finish,
 * which records the code and message and emits finished; no step queues another after calling it.
 * Both checks are owned here, so their message() can still be read in the callbacks that follow
 * them.
 */
#include "launcher/app/LauncherSmoke.h"

#include "launcher/core/ToolHosts.h"
#include "launcher/ui/CBmpButton.h"
#include "launcher/ui/CWebApplicationManagerDlg.h"
#include "launcher/ui/ControlHostDlg.h"
#include "platform/embedding/ControlRegistry.h"
#include "viewer/host/HostWindow.h"
#include "viewer/host/SetupSmokeCheck.h"
#include "viewer/host/SmokeCheck.h"

#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace vordel::launcher {
namespace {

constexpr int kZazClientButton = 1000;
constexpr int kRemoteSetupButton = 1005;

// The setup tool's screenshot lies beside the launcher's: shot.png -> shot-setup.png.
QString setupScreenshotFile(const QString& file)
{
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    // When no dot comes after the last slash, the suffix is appended to the whole name: "out/shot"
    // (dot -1, slash 3) gives "out/shot-setup". "dir/.png" (dot 4, slash 3, so 4 <= 4) is handled
    // the same way, rather than split into an empty stem.
    if (dot <= slash + 1)
        return file + QStringLiteral("-setup");
    return file.left(dot) + QStringLiteral("-setup") + file.mid(dot);
}

QWidget* controlWidget(const ControlHostDlg* host)
{
    return host && host->control() ? host->control()->widget() : nullptr;
}

// Why a tool's host shows no control.
QString whyNoControl(const ControlHostDlg* host)
{
    return host ? QString::fromStdString(host->creationError()) : QStringLiteral("no host window");
}

} // namespace

LauncherSmoke::LauncherSmoke(CWebApplicationManagerDlg& main, const platform::embedding::ControlRegistry& controls,
                             QString siteFile, QString screenshotFile, int timeoutSec)
    : m_main(main), m_controls(controls), m_siteFile(std::move(siteFile)), m_file(std::move(screenshotFile)),
      m_timeoutSec(timeoutSec)
{
}

LauncherSmoke::~LauncherSmoke() = default;

void LauncherSmoke::start()
{
    // The first step is queued with zero delay, so it runs from the event loop once that is
    // running, not inside the caller of start().
    QTimer::singleShot(0, this, &LauncherSmoke::openViewer);
}

QImage LauncherSmoke::launcherScreenshot(CWebApplicationManagerDlg& main)
{
    // ARGB32 gives the image an alpha channel, so the pixels outside a shaped window's mask can be
    // cleared to transparent below.
    QImage shot = main.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!main.mask().isEmpty()) {
        // What lies outside the window's shape is not on the screen either.
        QPainter cut(&shot);
        cut.setCompositionMode(QPainter::CompositionMode_Clear);
        // The clip is the whole image minus the mask, so the Clear fill empties only the pixels
        // the shape leaves out.
        cut.setClipRegion(QRegion(shot.rect()).subtracted(main.mask()));
        cut.fillRect(shot.rect(), Qt::transparent);
    }
    if (ControlHostDlg* host = main.openHostWindow(); host && host->isVisible()) {
        QPainter painter(&shot);
        // The host is its own window, so its grab is drawn at its offset from the main window's
        // frame. For example, a host frame at (900,200) over a main frame at (800,150) is drawn at
        // (100,50).
        painter.drawImage(host->frameGeometry().topLeft() - main.frameGeometry().topLeft(), host->grab().toImage());
    }
    return shot;
}

void LauncherSmoke::openViewer()
{
    if (!m_main.controller().siteLoaded()) {
        finish(1, QStringLiteral("there is no first site in the site file %1").arg(m_siteFile));
        return;
    }
    // The button is clicked the way an operator would press it, and the host this opens is then
    // read back from the main window.
    m_main.button(kZazClientButton)->click();
    ControlHostDlg* host = m_main.openHostWindow();
    QWidget* viewer = controlWidget(host);
    if (!viewer) {
        finish(1, QStringLiteral("the viewer could not be opened: %1").arg(whyNoControl(host)));
        return;
    }
    if (!zazviewer::postConnectCommand(*viewer)) {
        finish(1, QStringLiteral("the viewer control has no view to send the connect command to"));
        return;
    }
    // The check takes the launcher-wide screenshot function, so the saved image shows the main
    // window with the viewer drawn over it. The lambda captures this, which owns m_viewerCheck and
    // so outlives it.
    m_viewerCheck = std::make_unique<zazviewer::SmokeCheck>(*host, m_file, m_timeoutSec,
                                                            [this] { return launcherScreenshot(m_main); });
    connect(m_viewerCheck.get(), &zazviewer::SmokeCheck::finished, this, &LauncherSmoke::viewerDone);
    m_viewerCheck->start();
}

void LauncherSmoke::viewerDone(int code)
{
    if (code != 0) {
        finish(code, QStringLiteral("viewer: %1").arg(m_viewerCheck->message()));
        return;
    }
    m_viewerMessage = m_viewerCheck->message();
    // openRemoteSetup is queued rather than called, so it runs from the event loop and not from
    // inside the viewer check's finished signal.
    QTimer::singleShot(0, this, &LauncherSmoke::openRemoteSetup);
}

void LauncherSmoke::openRemoteSetup()
{
    const std::string classId(kRemoteSetupClassId);
    // A missing remote setup control does not fail the run: it ends with code 0, the viewer's
    // result and a note on stderr.
    if (!m_controls.findByClassId(classId)) {
        std::fprintf(stderr, "tavik: smoke: remote setup step SKIPPED: the remote setup control (%s) is not "
                             "installed\n", classId.c_str());
        finish(0, QStringLiteral("viewer: %1; remote setup: skipped (not installed)").arg(m_viewerMessage));
        return;
    }
    m_main.button(kRemoteSetupButton)->click();
    ControlHostDlg* host = m_main.openHostWindow();
    QWidget* setup = controlWidget(host);
    if (!setup) {
        finish(1, QStringLiteral("the remote setup tool could not be opened: %1").arg(whyNoControl(host)));
        return;
    }
    // A host opening does not by itself prove the switch happened; the controller's mode must also
    // have become RemoteSetup.
    if (m_main.controller().mode() != ToolMode::RemoteSetup) {
        finish(1, QStringLiteral("the launcher is not in the remote setup mode after opening it"));
        return;
    }
    if (!zazviewer::postConnectCommand(*setup)) {
        finish(1, QStringLiteral("the remote setup tool shows no CONNECT button"));
        return;
    }
    m_setupCheck = std::make_unique<zazviewer::SetupSmokeCheck>(*host, setupScreenshotFile(m_file), m_timeoutSec);
    connect(m_setupCheck.get(), &zazviewer::SetupSmokeCheck::finished, this, &LauncherSmoke::remoteSetupDone);
    m_setupCheck->start();
}

void LauncherSmoke::remoteSetupDone(int code)
{
    // This is reached only after the viewer step passed. The message carries both steps' results,
    // and the setup check's code becomes the run's exit code.
    finish(code, QStringLiteral("viewer: %1; remote setup: %2").arg(m_viewerMessage, m_setupCheck->message()));
}

void LauncherSmoke::finish(int code, const QString& message)
{
    m_exitCode = code;
    m_message = message;
    emit finished(code);
}

} // namespace vordel::launcher
