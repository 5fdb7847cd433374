#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Reading the simulator's state files (they are written with
// platform::writeFileReplacing, readable by their owner only).
namespace dvrsim::stateFiles {

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> read(const std::filesystem::path& file);

} // namespace dvrsim::stateFiles
