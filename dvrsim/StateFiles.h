#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Small file helpers for the simulator's state folder.
namespace dvrsim::stateFiles {

// Replaces `file` with `bytes` through a temporary file and a rename, mode
// 0600; false (and the old file kept) on any error.
bool writePrivate(const std::filesystem::path& file, std::string_view bytes);
// Sets an existing file to mode 0600; false on error.
bool makePrivate(const std::filesystem::path& file);
// The whole file, or nullopt when it cannot be read.
std::optional<std::string> read(const std::filesystem::path& file);

} // namespace dvrsim::stateFiles
