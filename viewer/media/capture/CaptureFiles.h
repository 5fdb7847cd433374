#pragma once

#include "viewer/session/FrameStatusBlock.h"
#include "viewer/session/MediaHost.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vordel::capture {

// The screen layout of a frame as a file name part: "CH3" (one camera),
// "DIV4-CH1" (four pictures from camera 1), "PIP-CH2-CH5" (camera 2 with
// camera 5 inset).
std::string layoutName(const viewer::FrameStatusBlock& status);

// File name stem of a snapshot or clip: site, layout and the recorder's time
// of the frame as shown, e.g. "192.168.0.10_DIV4-CH1_20240501-123005". Any
// character of the site other than letters, digits, '.' and '-' becomes '-'.
std::string captureStem(std::string_view site, const viewer::FrameStatusBlock& status,
                        const viewer::DisplayDateTime& shown);

// Writes `bytes` to `folder`/`stem``extension`, or to "stem-2", "stem-3", ...
// when that name is taken: never over an existing file, and never a partly
// written file under the final name (the bytes go to a temporary file first).
// Creates the folder when missing. Returns the path, or an empty path with
// `error` set.
std::filesystem::path writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                   std::string_view extension, std::span<const std::uint8_t> bytes,
                                   std::string& error);

// Creates an empty hidden file in `folder` for a file to be named `stem`
// later (the umask applies); creates the folder when missing. Returns its
// path, or an empty path with `error` set.
std::filesystem::path createTemporaryFile(const std::filesystem::path& folder, const std::string& stem,
                                          std::string& error);

// Gives the finished file `temporary` its final name in `folder` as
// writeNewFile() does (never over an existing file). Returns the path, or an
// empty path with `error` set (the temporary file is then left as it is).
std::filesystem::path publishFile(const std::filesystem::path& temporary, const std::filesystem::path& folder,
                                  const std::string& stem, std::string_view extension, std::string& error);

} // namespace vordel::capture
