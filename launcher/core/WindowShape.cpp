/*
 * Derives a skinned window's visible shape from its bitmap. Every pixel that is not the key colour
 * joins a horizontal run, and each run becomes a one-pixel-high rectangle on its row.
 */
#include "launcher/core/WindowShape.h"

namespace vordel::launcher {

bool isShapeKey(std::uint32_t argb)
{
    const std::uint32_t red = (argb >> 16) & 0xFF;
    const std::uint32_t green = (argb >> 8) & 0xFF;
    const std::uint32_t blue = argb & 0xFF;
    return red == 255 && blue == 255 && green <= 16;
}

std::vector<platform::Rect> windowShapeRuns(const platform::Bitmap& bitmap)
{
    std::vector<platform::Rect> runs;
    const int bytesPerPixel = bitmap.format == platform::Bitmap::Format::Bgr24 ? 3 : 1;
    // An empty or undersized bitmap yields no runs rather than reading past the pixel buffer.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.stride < bitmap.width * bytesPerPixel
        || bitmap.pixels.size() < static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(bitmap.height))
        return runs;
    for (int y = 0; y < bitmap.height; ++y) {
        int start = -1;
        // x goes one past the last column, where inside is false, so a run that reaches the right
        // edge is closed there. Each Rect spans [start, x) on row y.
        for (int x = 0; x <= bitmap.width; ++x) {
            const bool inside = x < bitmap.width && !isShapeKey(bitmap.pixel(x, y));
            if (inside && start < 0)
                start = x;
            if (!inside && start >= 0) {
                runs.push_back(platform::Rect{start, y, x, y + 1});
                start = -1;
            }
        }
    }
    return runs;
}

} // namespace vordel::launcher
