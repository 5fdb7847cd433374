#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zazviewer {

// The ProgID --setup stands for.
inline constexpr const char* kSetupProgId = "VORDEL_REMOTESETUP.Vordel_RemoteSetupCtrl.1";

// What the host program was asked to do.
struct HostOptions {
    std::string classId;                 // empty: by ProgID, else the viewer's
    std::string progId;
    std::vector<std::string> libraries;  // further control libraries to register
    std::optional<std::string> url;
    std::optional<std::string> port;
    std::optional<std::string> user;
    std::optional<std::string> password;
    bool connect = false;
    std::optional<std::string> smokeFile;  // connect, wait for live video, save a screenshot, exit
    int smokeTimeoutSec = 30;
};

struct HostHelp {};
struct HostUsageError {
    std::string message;
};
using HostOptionsResult = std::variant<HostOptions, HostHelp, HostUsageError>;

// Parses the arguments (without the program name).
HostOptionsResult parseHostOptions(const std::vector<std::string>& args);
std::string hostUsage();

} // namespace zazviewer
