// tavik: the launcher of the DVR client suite. It refuses to run twice,
// shows the skinned main window with the first site of the site list, and
// opens the tools (viewer, remote setup, and the outside backup and player
// controls when they are installed beside it) against the chosen site.
#include "launcher/app/LauncherOptions.h"
#include "launcher/app/LauncherSmoke.h"
#include "launcher/app/SingleInstance.h"
#include "launcher/core/LauncherSkin.h"
#include "launcher/registry/ConfigFolder.h"
#include "launcher/registry/SiteRegistry.h"
#include "launcher/ui/CWebApplicationManagerDlg.h"
#include "launcher/ui/OperatorMessages.h"
#include "launcher/ui/ToolControls.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

using namespace vordel::launcher;

constexpr int kExitUsage = 2;
constexpr int kExitSecondStart = 4;

// Ends a second start: a box for the operator, a line on stderr for a smoke run.
int refuseSecondStart(bool smoke)
{
    if (smoke) {
        std::fprintf(stderr, "tavik: %s\n", QString::fromLatin1(kDoubleExecutionText.data(),
                                                                static_cast<qsizetype>(kDoubleExecutionText.size()))
                                               .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                               .toLocal8Bit()
                                               .constData());
        return kExitSecondStart;
    }
    QMessageBox box;
    prepareRefusalBox(box, QStringLiteral("Tavik"));
    box.exec();
    return kExitSecondStart;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const LauncherOptionsResult parsed = parseLauncherOptions(args);
    if (std::holds_alternative<LauncherHelp>(parsed)) {
        std::fputs(launcherUsage().c_str(), stdout);
        return 0;
    }
    if (const auto* usage = std::get_if<LauncherUsageError>(&parsed)) {
        std::fprintf(stderr, "tavik: %s\n%s", usage->message.c_str(), launcherUsage().c_str());
        return kExitUsage;
    }
    const LauncherOptions& options = std::get<LauncherOptions>(parsed);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    const platform::InstanceLock lock{kInstanceLockName};  // held until the process ends
    if (anotherLauncherRuns(lock))
        return refuseSecondStart(options.smokeFile.has_value());
    if (!lock.held())
        std::fprintf(stderr, "tavik: cannot open the lock file %s: a second start will not be refused\n",
                     lock.file().c_str());

    platform::embedding::ControlRegistry controls;
    for (const std::string& problem : registerToolControls(controls, platform::programDirectory()))
        std::fprintf(stderr, "tavik: %s\n", problem.c_str());
    const TavikSkin skin;
    const SiteRegistry sites(siteFilePath(), platform::CodePage::system());
    MessageBoxes messages;

    int exitCode = 0;
    {
        CWebApplicationManagerDlg main({skin, controls, sites, messages}, QStringLiteral(VORDEL_FILE_VERSION));
        QObject::connect(&main, &CWebApplicationManagerDlg::endRequested, &app, [&app] { app.exit(0); });
        main.show();
        if (options.exitWhenShown)
            QTimer::singleShot(0, &app, [&app] { app.exit(0); });

        std::unique_ptr<LauncherSmoke> smoke;
        if (options.smokeFile) {
            smoke = std::make_unique<LauncherSmoke>(main, controls, QString::fromStdString(sites.file().string()),
                                                    QString::fromStdString(*options.smokeFile),
                                                    options.smokeTimeoutSec);
            QObject::connect(smoke.get(), &LauncherSmoke::finished, &app, [&app](int code) { app.exit(code); });
            smoke->start();
        }
        exitCode = app.exec();
        if (smoke) {
            std::fprintf(exitCode == 0 ? stdout : stderr, "tavik: smoke %s: %s\n",
                         exitCode == 0 ? "passed" : "failed", smoke->message().toLocal8Bit().constData());
        }
    }  // the main window goes first, and with it the open host and its control
    return exitCode;
}
