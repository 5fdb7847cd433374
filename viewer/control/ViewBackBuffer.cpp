/*
 * Builds the back buffer from the skin background and converts its BGR pixels into the screen
 * image one rectangle at a time. reset must run before sync or paint, since it sizes both images.
 */
#include "viewer/control/ViewBackBuffer.h"

#include "viewer/buttons/ImageButton.h"

#include <QPainter>

#include <algorithm>

namespace viewer {

void ViewBackBuffer::reset(const platform::Bitmap* background, int width, int height)
{
    // Negative sizes become zero, which gives empty images.
    width = std::max(width, 0);
    height = std::max(height, 0);
    m_bitmap = platform::Bitmap{};
    m_bitmap.format = platform::Bitmap::Format::Bgr24;
    m_bitmap.width = width;
    m_bitmap.height = height;
    // Each row is padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets a
    // stride of 16.
    m_bitmap.stride = (width * 3 + 3) & ~3;
    m_bitmap.pixels.assign(static_cast<std::size_t>(m_bitmap.stride) * static_cast<std::size_t>(height), 0);
    if (background)
        blit(*background, m_bitmap, 0, 0, width, height);
    m_screen = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    syncAll();
}

QRect ViewBackBuffer::sync(const platform::Rect& rect)
{
    // Clamping keeps both loops inside the two images, and the returned rectangle is empty when
    // nothing overlaps.
    const int left = std::clamp(rect.left, 0, m_bitmap.width);
    const int right = std::clamp(rect.right, 0, m_bitmap.width);
    const int top = std::clamp(rect.top, 0, m_bitmap.height);
    const int bottom = std::clamp(rect.bottom, 0, m_bitmap.height);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* in = m_bitmap.pixels.data() + static_cast<std::size_t>(y) * m_bitmap.stride + left * 3;
        auto* out = reinterpret_cast<QRgb*>(m_screen.scanLine(y)) + left;
        for (int x = left; x < right; ++x, in += 3, ++out) {
            // Bytes are in blue, green, red order, so this matches pure blue, which becomes a
            // fully transparent zero pixel.
            const bool keyed = in[0] == 255 && in[1] == 0 && in[2] == 0;
            *out = keyed ? 0u : qRgb(in[2], in[1], in[0]);
        }
    }
    return QRect(left, top, right - left, bottom - top);
}

void ViewBackBuffer::syncAll()
{
    sync(platform::Rect{0, 0, m_bitmap.width, m_bitmap.height});
}

void ViewBackBuffer::paint(QPainter& painter, const QRect& area) const
{
    // Before the first reset the screen image is null and nothing is drawn.
    if (!m_screen.isNull())
        painter.drawImage(area.topLeft(), m_screen, area);
}

} // namespace viewer
