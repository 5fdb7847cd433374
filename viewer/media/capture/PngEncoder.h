#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vordel::capture {

// One picture as a PNG file (8-bit RGB, lossless) through FFmpeg's PNG
// encoder. `pixels`: width * height * 3 bytes (blue, green, red), rows
// top-down, as the decoder hands them over. Returns the whole file, or
// nothing with `error` set.
std::vector<std::uint8_t> encodePng(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> pixels,
                                    std::string& error);

} // namespace vordel::capture
