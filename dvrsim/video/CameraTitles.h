#pragma once

// Bulk 134 payload: one 32-byte record per camera, u32 channel index
// (0-based) then the title in 28 bytes, NUL-terminated and zero-filled.

#include <cstdint>
#include <vector>

#include "dvrsim/video/VideoOptions.h"

namespace dvrsim {

inline constexpr std::size_t kCameraTitleRecordSize = 32;
inline constexpr std::size_t kCameraTitleWidth = 28;

std::vector<std::uint8_t> encodeCameraTitles(const VideoOptions& options);

} // namespace dvrsim
