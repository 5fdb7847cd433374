/*
 * Clipped drawing on a planar 4:2:0 image. Every fill intersects its rectangle with the caller's
 * clip and with the image bounds, writes whole luma rows, and then covers every chroma sample the
 * area touches. outline is built from four such fills. The constructor rounds both sizes down to
 * even and starts the picture black (luma 16, neutral chroma 128).
 */
#include "dvrsim/video/YuvImage.h"

#include <algorithm>
#include <cstring>

namespace dvrsim {

PixelRect PixelRect::intersect(const PixelRect& other) const
{
    const int l = std::max(x, other.x);
    const int t = std::max(y, other.y);
    const int r = std::min(right(), other.right());
    const int b = std::min(bottom(), other.bottom());
    // Rectangles that do not overlap yield zero width or height rather than negative values, so
    // empty() reports them.
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// For example, 721x481 becomes 720x480 with 360x240 chroma planes.
YuvImage::YuvImage(int width, int height)
    : m_width(width & ~1),
      m_height(height & ~1),
      m_luma(static_cast<std::size_t>(m_width) * m_height, 16),
      m_cb(static_cast<std::size_t>(m_width / 2) * (m_height / 2), 128),
      m_cr(static_cast<std::size_t>(m_width / 2) * (m_height / 2), 128)
{
}

void YuvImage::fillLuma(const PixelRect& r, const PixelRect& clip, std::uint8_t luma)
{
    const PixelRect a = r.intersect(clip).intersect(bounds());
    if (a.empty())
        return;
    for (int row = a.y; row < a.bottom(); ++row)
        std::memset(lumaRow(row) + a.x, luma, static_cast<std::size_t>(a.w));
}

void YuvImage::fill(const PixelRect& r, const PixelRect& clip, YuvColour colour)
{
    const PixelRect a = r.intersect(clip).intersect(bounds());
    if (a.empty())
        return;
    fillLuma(a, a, colour.y);
    // Chroma covers 2x2 luma pixels: include every chroma sample the area touches.
    const int cx0 = a.x / 2;
    const int cy0 = a.y / 2;
    // Rounding up includes partly covered samples. For example, a.x 3 to right 7 gives chroma
    // columns 1..3, so an odd edge also tints its neighbour's chroma.
    const int cx1 = (a.right() + 1) / 2;
    const int cy1 = (a.bottom() + 1) / 2;
    const int cw = chromaWidth();
    for (int row = cy0; row < cy1; ++row) {
        std::memset(m_cb.data() + static_cast<std::size_t>(row) * cw + cx0, colour.u, static_cast<std::size_t>(cx1 - cx0));
        std::memset(m_cr.data() + static_cast<std::size_t>(row) * cw + cx0, colour.v, static_cast<std::size_t>(cx1 - cx0));
    }
}

void YuvImage::outline(const PixelRect& r, const PixelRect& clip, int thickness, YuvColour colour)
{
    // The four bands lie inside r and are clipped independently; the corners are filled twice.
    fill({r.x, r.y, r.w, thickness}, clip, colour);
    fill({r.x, r.bottom() - thickness, r.w, thickness}, clip, colour);
    fill({r.x, r.y, thickness, r.h}, clip, colour);
    fill({r.right() - thickness, r.y, thickness, r.h}, clip, colour);
}

} // namespace dvrsim
