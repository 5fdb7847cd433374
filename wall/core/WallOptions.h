#pragma once

#include "wall/core/SiteReference.h"
#include "wall/core/WallLayout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vordel::wall {

// What vordel-wall was asked to do.
struct WallOptions {
    std::optional<std::filesystem::path> siteFile;  // --sites; else the launcher's site file
    std::optional<LayoutKind> layout;               // --layout; else the last run's, else auto
    std::vector<SiteReference> sites;               // named sites; else the last run's, else all
    bool fullScreen = false;
    std::optional<std::string> smokeFile;  // wait until every cell is live, save a screenshot, exit
    int smokeTimeoutSec = 30;
};

struct WallHelp {};
struct WallUsageError {
    std::string message;
};
using WallOptionsResult = std::variant<WallOptions, WallHelp, WallUsageError>;

// Parses the arguments (without the program name).
WallOptionsResult parseWallOptions(const std::vector<std::string>& args);
std::string wallUsage();

} // namespace vordel::wall
