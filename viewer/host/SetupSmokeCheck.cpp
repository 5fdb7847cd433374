/*
 * Judges the smoke run of the remote setup control by looking up widgets by object name inside the
 * host and among the top-level windows. Each poll reaches one of three outcomes. It fails at once
 * on a missing setup window or a shown error box. It succeeds, after saving the screenshot, when
 * the navigation tree and configuration tabs are visible without the message panel. It fails when
 * the time is up, and otherwise returns to wait for the next poll.
 */
#include "viewer/host/SetupSmokeCheck.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>

namespace zazviewer {
namespace {

// Exact object names of the setup window's widgets.
const QString kTreeName = QStringLiteral("SetupTree3000");
const QString kMessagePanelName = QStringLiteral("MessagePanel3007");
const QString kMessageBoxName = QStringLiteral("SetupMessageBox");
const QString kConfigurationTabsName = QStringLiteral("SetupTabs3001");

} // namespace

bool SetupSmokeCheck::hostsSetupWindow(const QWidget& host)
{
    return host.findChild<QWidget*>(QString::fromLatin1(kSetupWindowName)) != nullptr;
}

QWidget* SetupSmokeCheck::setupWindow() const
{
    return m_host.findChild<QWidget*>(QString::fromLatin1(kSetupWindowName));
}

QString SetupSmokeCheck::messagePanelText() const
{
    const auto* panel = m_host.findChild<QLabel*>(kMessagePanelName);
    return panel ? panel->text() : QString();
}

void SetupSmokeCheck::poll()
{
    QWidget* window = setupWindow();
    if (!window) {
        finish(1, QStringLiteral("the control has no setup window"));
        return;
    }
    // Message boxes are top-level windows, not children of the host, so they are searched among
    // all of the application's top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible() && box->objectName() == kMessageBoxName) {
            finish(1, QStringLiteral("the setup window reported \"%1\" (%2)").arg(box->text(), box->windowTitle()));
            return;
        }
    }
    const auto* panel = m_host.findChild<QLabel*>(kMessagePanelName);
    const auto* tree = m_host.findChild<QWidget*>(kTreeName);
    const auto* tabs = m_host.findChild<QWidget*>(kConfigurationTabsName);
    // A visible message panel means the menu is not shown yet, even when the tree and tabs already
    // are.
    if (tree && tree->isVisible() && tabs && tabs->isVisible() && !(panel && panel->isVisible())) {
        // The screenshot is saved before the captions are checked, so a caption failure below
        // still names the saved file. When saving fails, poll returns without a verdict of its
        // own.
        if (!saveScreenshot())
            return;
        const auto* bar = tabs->findChild<QTabBar*>();
        // A tab widget without a tab bar counts as zero tabs, which still passes.
        const int count = bar ? bar->count() : 0;
        // The captions come from the setup skin library: a blank tab means the
        // control asked another library (or none) for its texts.
        for (int i = 0; i < count; ++i) {
            if (bar->tabText(i).trimmed().isEmpty()) {
                finish(1, QStringLiteral("configuration tab %1 has no caption; screenshot saved to %2").arg(i).arg(m_file));
                return;
            }
        }
        finish(0, QStringLiteral("menu shown: %1 configuration tabs (%2 ...); screenshot saved to %3")
                   .arg(count)
                   .arg(count > 0 ? bar->tabText(0) : QString())
                   .arg(m_file));
        return;
    }
    // The time limit is checked only when no verdict was reached above. m_timeoutMs / 1000 is
    // integer division, so 30000 prints 30 and 1500 prints 1.
    if (timedOut()) {
        finish(1, QStringLiteral("the menu was not shown within %1 s (message panel: \"%2\")")
                   .arg(m_timeoutMs / 1000)
                   .arg(messagePanelText()));
    }
}

} // namespace zazviewer
