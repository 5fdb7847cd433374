// zazviewer: a standalone host for the suite's embeddable controls (by
// default the viewer, with --setup the remote setup control). It registers
// the control libraries beside the program, creates the control by class
// identifier in a window of the control's size, sets the four connection
// properties, calls SetAddr and closes when the control asks.
#include "platform/Paths.h"
#include "platform/embedding/QtEmbeddedControl.h"
#include "viewer/host/HostOptions.h"
#include "viewer/host/HostWindow.h"
#include "viewer/host/SetupSmokeCheck.h"
#include "viewer/host/SmokeCheck.h"

#include <QApplication>

#include <cstdio>

namespace {

namespace embedding = platform::embedding;

// The class identifier used when neither a class identifier nor a progId is given on the command
// line.
constexpr const char* kViewerClassId = "{5D3C2B1A-7E4F-4A8B-9C6D-0F1E2D3C4B5A}";
// These are registered only when present in the program's folder, and a failure here is reported
// without stopping the host, unlike the libraries named on the command line.
constexpr const char* kLibrariesBesideProgram[] = {"libVordelZAZClient.so", "libVordel_RemoteSetup.so"};

// Converts the UTF-8 std::string through QString into the UTF-16 string that is passed to the
// control's properties.
std::u16string utf16(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

// The libraries beside the program, then the ones named on the command line.
bool registerControls(embedding::ControlRegistry& registry, const zazviewer::HostOptions& options)
{
    const std::filesystem::path folder = platform::programDirectory();
    for (const char* name : kLibrariesBesideProgram) {
        const std::filesystem::path library = folder / name;
        if (std::filesystem::exists(library)) {
            std::string error;
            if (!registry.registerLibrary(library, &error))
                std::fprintf(stderr, "zazviewer: %s: %s\n", library.c_str(), error.c_str());
        }
    }
    // A command-line library that fails to register stops registration at once, and main then
    // exits with code 3.
    for (const std::string& library : options.libraries) {
        std::string error;
        if (!registry.registerLibrary(library, &error)) {
            std::fprintf(stderr, "zazviewer: %s: %s\n", library.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

std::optional<std::string> chosenClassId(const embedding::ControlRegistry& registry,
                                         const zazviewer::HostOptions& options)
{
    // Precedence: an explicit class identifier, then a progId looked up in the registry, then the
    // viewer's identifier.
    if (!options.classId.empty())
        return options.classId;
    if (!options.progId.empty()) {
        if (const auto found = registry.findByProgId(options.progId))
            return found->classId;
        // An unknown progId is an error, not a fallback to the viewer.
        std::fprintf(stderr, "zazviewer: no control registered as %s\n", options.progId.c_str());
        return std::nullopt;
    }
    return std::string(kViewerClassId);
}

void applyConnection(embedding::EmbeddedControl& control, const zazviewer::HostOptions& options)
{
    // Pairs each dispatch id with a pointer to its optional option, so unset options are simply
    // skipped.
    const std::pair<int, const std::optional<std::string>*> properties[] = {
        {embedding::kDispUrlOrIp, &options.url},
        {embedding::kDispPortNumber, &options.port},
        {embedding::kDispUserId, &options.user},
        {embedding::kDispUserPwd, &options.password},
    };
    bool any = false;
    for (const auto& [dispId, value] : properties) {
        if (*value) {
            control.setProperty(dispId, utf16(**value));
            any = true;
        }
    }
    // SetAddr is invoked only when at least one property was set; only an explicit false result is
    // reported, and any other result type passes silently.
    if (any) {
        const auto result = control.invoke(embedding::kDispSetAddr);
        const auto* accepted = std::get_if<bool>(&result);
        if (accepted && !*accepted)
            std::fprintf(stderr, "zazviewer: SetAddr refused (address, port and user are all needed)\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = zazviewer::parseHostOptions(args);
    // Help prints usage to stdout and exits 0; a usage error prints the message and usage to
    // stderr and exits 2.
    if (std::holds_alternative<zazviewer::HostHelp>(parsed)) {
        std::fputs(zazviewer::hostUsage().c_str(), stdout);
        return 0;
    }
    if (const auto* usage = std::get_if<zazviewer::HostUsageError>(&parsed)) {
        std::fprintf(stderr, "zazviewer: %s\n%s", usage->message.c_str(), zazviewer::hostUsage().c_str());
        return 2;
    }
    const auto& options = std::get<zazviewer::HostOptions>(parsed);

    // Help and usage errors return before any GUI object exists.
    QApplication app(argc, argv);
    embedding::ControlRegistry registry;
    // Registration failures and an unresolved class identifier both end with exit code 3.
    if (!registerControls(registry, options))
        return 3;
    const auto classId = chosenClassId(registry, options);
    if (!classId)
        return 3;

    int exitCode = 0;
    {
        zazviewer::HostWindow host;
        std::string error;
        if (!host.open(registry, *classId, &error)) {
            std::fprintf(stderr, "zazviewer: cannot open control %s: %s\n", classId->c_str(), error.c_str());
            return 3;
        }
        applyConnection(*host.control(), options);
        // The same setup-window test chooses the kind of smoke run below.
        if (zazviewer::SetupSmokeCheck::hostsSetupWindow(host))
            host.setWindowTitle(QStringLiteral("DVR SETUP"));
        host.show();
        // A connect command that cannot be sent is only reported; the host keeps running.
        if (options.connect && !host.postConnect())
            std::fprintf(stderr, "zazviewer: the control has no view to send the connect command to\n");

        std::unique_ptr<zazviewer::SmokeRun> smoke;
        if (options.smokeFile) {
            const QString file = QString::fromStdString(*options.smokeFile);
            if (zazviewer::SetupSmokeCheck::hostsSetupWindow(host))
                smoke = std::make_unique<zazviewer::SetupSmokeCheck>(host, file, options.smokeTimeoutSec);
            else
                smoke = std::make_unique<zazviewer::SmokeCheck>(host, file, options.smokeTimeoutSec);
            // The run's exit code becomes the return value of app.exec() and so the program's.
            QObject::connect(smoke.get(), &zazviewer::SmokeRun::finished, &app, [&app](int code) { app.exit(code); });
            smoke->start();
        }
        exitCode = app.exec();
        if (smoke) {
            // A pass is reported on stdout and a failure on stderr, each with the run's message.
            std::fprintf(exitCode == 0 ? stdout : stderr, "zazviewer: smoke %s: %s\n",
                         exitCode == 0 ? "passed" : "failed", smoke->message().toLocal8Bit().constData());
        }
        host.closeControl();  // the control's teardown runs while the application still exists
    }
    return exitCode;
}
