#include "viewer/panels/SkinScreen.h"

#include <algorithm>

namespace viewer {

QRect copyBackBufferToScreen(const platform::Bitmap& backBuffer, QImage& screen, const platform::Rect& rect)
{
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
