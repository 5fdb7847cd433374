#pragma once

#include "platform/embedding/ControlRegistry.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace vordel::launcher {

// The control libraries the launcher's tools come in: the viewer, the remote
// setup control and the two outside controls (backup and player).
inline constexpr std::array<const char*, 4> kToolLibraries{
    "libVordelZAZClient.so", "libVordel_RemoteSetup.so", "libVordelWebBackup.so", "libVordelWebPlayer.so"};

// Registers every tool library present in `folder`; a library that is not
// there is a tool that is not installed. Returns one line per library that
// is there but could not be registered.
std::vector<std::string> registerToolControls(platform::embedding::ControlRegistry& registry,
                                              const std::filesystem::path& folder);

} // namespace vordel::launcher
