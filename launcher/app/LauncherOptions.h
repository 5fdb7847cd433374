#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vordel::launcher {

// What the launcher was asked to do on its command line.
struct LauncherOptions {
    std::optional<std::string> smokeFile;  // run the smoke check and save this screenshot
    int smokeTimeoutSec = 30;
    bool exitWhenShown = false;            // show the main window, then end (start-up timing)
};
struct LauncherHelp {};
struct LauncherUsageError {
    std::string message;
};
using LauncherOptionsResult = std::variant<LauncherOptions, LauncherHelp, LauncherUsageError>;

// Parses the arguments (without the program name).
LauncherOptionsResult parseLauncherOptions(const std::vector<std::string>& args);
std::string launcherUsage();

} // namespace vordel::launcher
