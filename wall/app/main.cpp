// vordel-wall: several recorders at once. Each cell of the window hosts one
// viewer control, created by class identifier through the embedding runtime
// and handed its site as the launcher's host hands it, then connected. The
// sites come from the launcher's site file; the layout and sites of the last
// run are remembered.
#include "common/ControlIds.h"
#include "launcher/registry/ConfigFolder.h"
#include "launcher/registry/SiteRegistry.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "wall/core/WallOptions.h"
#include "wall/core/WallPlan.h"
#include "wall/core/WallSettings.h"
#include "wall/ui/WallSmoke.h"
#include "wall/ui/WallWindow.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {

using namespace vordel::wall;

constexpr int kExitUsage = 2;
constexpr int kExitNoSites = 3;
constexpr const char* kViewerLibrary = "libVordelZAZClient.so";

void say(const std::string& line)
{
    std::fprintf(stderr, "vordel-wall: %s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // The program name is dropped, so parseWallOptions sees only the arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const WallOptionsResult parsed = parseWallOptions(args);
    // Help goes to stdout with exit code 0. A usage error prints its message and the usage to
    // stderr and exits with 2.
    if (std::holds_alternative<WallHelp>(parsed)) {
        std::fputs(wallUsage().c_str(), stdout);
        return 0;
    }
    if (const auto* usage = std::get_if<WallUsageError>(&parsed)) {
        say(usage->message);
        std::fputs(wallUsage().c_str(), stderr);
        return kExitUsage;
    }
    const WallOptions& options = std::get<WallOptions>(parsed);

    // --sites names another file; without it, the launcher's site file is read.
    const std::filesystem::path siteFile = options.siteFile.value_or(vordel::launcher::siteFilePath());
    const vordel::launcher::SiteRegistry registry(siteFile, platform::CodePage::system());
    const vordel::launcher::SiteLoad load = registry.loadAll();
    // An unreadable site file ends the run with 3 before any window is created.
    if (load.error) {
        say(load.error->message);
        return kExitNoSites;
    }
    const WallSettings settings = WallSettings::inWindowsDirectory();
    // planWall gets the options, the last run's saved settings and the loaded sites.
    const WallPlan plan = planWall(options, settings.load(), siteFile, load.sites);
    for (const std::string& site : plan.unknownSites)
        say("site " + site + " is not in the site file " + siteFile.string());
    // Every unknown site is reported before stopping, so a single run lists all mistyped names.
    if (!plan.unknownSites.empty())
        return kExitUsage;
    if (plan.sites.empty()) {
        std::error_code missing;
        // This overload of exists does not throw; an error there reads as a missing file.
        say("no sites to show: " + siteFile.string()
            + (std::filesystem::exists(siteFile, missing) ? " holds none" : " does not exist")
            + " (add sites in the launcher, or name another file with --sites)");
        return kExitNoSites;
    }
    for (const std::string& note : plan.notes)
        say(note);
    // The plan is remembered before any window opens, so a run that fails later still counts as
    // the last run. A failed save is only a warning.
    if (!settings.save(rememberedFrom(plan, siteFile)))
        say("cannot write " + settings.path().string() + ": this run will not be remembered");

    // Created only after the plan is settled, so the errors above exit without starting the GUI.
    QApplication app(argc, argv);
    platform::embedding::ControlRegistry controls;
    std::string error;
    // The library path is built from the executable's directory, so the library is not looked up
    // on the search path.
    if (!controls.registerLibrary(platform::programDirectory() / kViewerLibrary, &error)) {
        say("cannot load the viewer control: " + error);
        return kExitNoSites;
    }

    int exitCode = 0;
    {
        WallWindow wall(plan);
        // A cell that fails to open is only reported; the wall still opens with the others.
        for (const std::string& problem : wall.openCells(controls, std::string(vordel::controls::kViewerClassId)))
            say(problem);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            wall.resize(wall.preferredSize(screen->availableGeometry().size() * 0.9));
        if (options.fullScreen)
            wall.showFullScreen();
        else
            wall.show();

        std::unique_ptr<WallSmoke> smoke;
        if (options.smokeFile) {
            smoke = std::make_unique<WallSmoke>(wall, QString::fromStdString(*options.smokeFile),
                                                options.smokeTimeoutSec);
            // The smoke run ends the event loop with its own code, and that code becomes the
            // process exit code.
            QObject::connect(smoke.get(), &WallSmoke::finished, &app, [&app](int code) { app.exit(code); });
            smoke->start();
        }
        exitCode = app.exec();
        // A pass is printed to stdout and a failure to stderr.
        if (smoke)
            std::fprintf(exitCode == 0 ? stdout : stderr, "vordel-wall: smoke %s: %s\n",
                         exitCode == 0 ? "passed" : "failed", smoke->message().toLocal8Bit().constData());
    }  // the cells' controls disconnect and release their libraries while the application exists
    return exitCode;
}
