/*
 * Converts between the skin's 24-bit BGR rows and Qt. It builds a back buffer from a background
 * bitmap, and it copies a rectangle of that buffer into the RGB32 image a skinned window paints.
 */
#include "viewer/panels/SkinScreen.h"

#include "viewer/buttons/ImageButton.h"

#include <algorithm>

namespace viewer {

platform::Bitmap makeBackBuffer(const platform::Bitmap* background, int width, int height)
{
    platform::Bitmap back;
    back.format = platform::Bitmap::Format::Bgr24;
    back.width = std::max(width, 0);
    back.height = std::max(height, 0);
    // Rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded to 304.
    back.stride = (back.width * 3 + 3) & ~3;
    back.pixels.assign(static_cast<std::size_t>(back.stride) * static_cast<std::size_t>(back.height), 0);
    // The pixels were zeroed above, so any area the background does not cover stays black.
    if (background)
        blit(*background, back, 0, 0, back.width, back.height);
    return back;
}

QRect copyBackBufferToScreen(const platform::Bitmap& backBuffer, QImage& screen, const platform::Rect& rect)
{
    // Clips to the smaller of the two images; right and bottom are exclusive, so clamping them to
    // width and height keeps every pixel inside both.
    const int width = std::min(backBuffer.width, screen.width());
    const int height = std::min(backBuffer.height, screen.height());
    const int left = std::clamp(rect.left, 0, width);
    const int right = std::clamp(rect.right, 0, width);
    const int top = std::clamp(rect.top, 0, height);
    const int bottom = std::clamp(rect.bottom, 0, height);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* in =
            backBuffer.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(backBuffer.stride) + left * 3;
        auto* out = reinterpret_cast<QRgb*>(screen.scanLine(y)) + left;
        for (int x = left; x < right; ++x, in += 3)
            *out++ = qRgb(in[2], in[1], in[0]);
    }
    return QRect(left, top, right - left, bottom - top);
}

} // namespace viewer
