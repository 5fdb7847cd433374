/*
 * Reads one pixel as 0xAARRGGBB, either through the palette for 8-bit images or by packing blue,
 * green and red bytes with full alpha.
 */
#include "platform/Bitmap.h"

namespace platform {

std::uint32_t Bitmap::pixel(std::int32_t x, std::int32_t y) const
{
    // Coordinates outside the picture give 0.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    if (format == Format::Indexed8) {
        const std::uint8_t index = pixels.at(row + static_cast<std::size_t>(x));
        // An index past the end of the palette also gives 0.
        return index < palette.size() ? palette[index] : 0;
    }
    const std::size_t at = row + static_cast<std::size_t>(x) * 3;
    return 0xFF000000u | (std::uint32_t(pixels.at(at + 2)) << 16) | (std::uint32_t(pixels.at(at + 1)) << 8)
        | pixels.at(at);
}

} // namespace platform
