#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A device-independent picture, the stand-in for a bitmap handle. Pictures
// from the skin libraries are 8-bit palette images; decoded video is 24-bit
// with bytes in blue, green, red order and rows top-down.
struct Bitmap {
    enum class Format { Indexed8, Bgr24 };

    Format format = Format::Indexed8;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;               // bytes per row
    std::vector<std::uint32_t> palette;    // 0xAARRGGBB, Indexed8 only
    std::vector<std::uint8_t> pixels;      // stride * height bytes

    // Colour of one pixel as 0xAARRGGBB.
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;
};

} // namespace platform

// Handle types the outside library interfaces use. A bitmap handle is owned by
// whoever received it and released with DeleteBitmap; icons are shared.
using HBITMAP = platform::Bitmap*;
using HICON = const platform::Bitmap*;

inline void DeleteBitmap(HBITMAP bitmap)
{
    delete bitmap;
}
