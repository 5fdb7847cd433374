#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace vordel::launcher {

// The launcher's CONFIG folder: $VORDEL_CONFIG_DIR (an absolute path) when
// set; else the folder CONFIG beside the program when it exists and this user
// may write to it (a build tree); else CONFIG in the user's settings folder
// (an installed copy, whose program folder belongs to the system).
std::filesystem::path launcherConfigDirectory();

// The same rule with its inputs given: the variable's value (empty when
// unset), the program's folder and a way to get the user's settings folder.
std::filesystem::path chooseConfigDirectory(std::string_view overrideDir, const std::filesystem::path& programDir,
                                            const std::function<std::filesystem::path()>& userSettingsDir);

// The site file in launcherConfigDirectory().
std::filesystem::path siteFilePath();

} // namespace vordel::launcher
