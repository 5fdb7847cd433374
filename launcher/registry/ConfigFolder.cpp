/*
 * Picks the launcher's CONFIG folder, and the site file in it, in order of precedence. An absolute
 * override comes first, then a usable folder beside the program, then the user's settings folder.
 */
#include "launcher/registry/ConfigFolder.h"

#include "launcher/registry/SiteRegistry.h"
#include "platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace vordel::launcher {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigFolder = "CONFIG";

} // namespace

fs::path chooseConfigDirectory(std::string_view overrideDir, const fs::path& programDir,
                               const std::function<fs::path()>& userSettingsDir)
{
    // A relative override is ignored, not resolved against any folder.
    if (!overrideDir.empty() && overrideDir.front() == '/')
        return fs::path(overrideDir);
    if (!programDir.empty()) {
        const fs::path beside = programDir / kConfigFolder;
        std::error_code error;
        // The folder must exist and be writable and searchable by this user; a failed check,
        // including one that sets error, falls through.
        if (fs::is_directory(beside, error) && ::access(beside.c_str(), W_OK | X_OK) == 0)
            return beside;
    }
    // The settings folder is only asked for when neither earlier choice applies.
    return userSettingsDir() / kConfigFolder;
}

fs::path launcherConfigDirectory()
{
    const char* overrideDir = std::getenv("VORDEL_CONFIG_DIR");
    return chooseConfigDirectory(overrideDir ? overrideDir : "", platform::programDirectory(),
                                 [] { return platform::windowsDirectory(); });
}

fs::path siteFilePath()
{
    return launcherConfigDirectory() / SiteRegistry::kFileName;
}

} // namespace vordel::launcher
