#pragma once

#include "viewer/session/FrameStatusBlock.h"

#include <array>
#include <cstdint>
#include <vector>

namespace viewer {

// A copy of the picture last handed to the display, as it was drawn (after
// deinterlacing), at the decoded size, with the status block of its frame.
struct ShownPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3 bytes (blue, green, red), rows top-down
    std::array<std::uint8_t, FrameStatusBlock::kSize> status{};
};

} // namespace viewer
