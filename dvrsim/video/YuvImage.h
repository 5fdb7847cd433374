#pragma once

// A planar YUV 4:2:0 picture (the encoder's input) with clipped drawing
// primitives. Coordinates are luma pixels; width and height are even.

#include <cstdint>
#include <vector>

namespace dvrsim {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int right() const { return x + w; }
    int bottom() const { return y + h; }
    PixelRect intersect(const PixelRect& other) const;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct YuvColour {
    std::uint8_t y = 16;
    std::uint8_t u = 128;
    std::uint8_t v = 128;
};

class YuvImage {
public:
    YuvImage(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelRect bounds() const { return {0, 0, m_width, m_height}; }

    // Fills luma and chroma of `r` clipped to `clip`.
    void fill(const PixelRect& r, const PixelRect& clip, YuvColour colour);
    // Fills only the luma of `r` clipped to `clip`.
    void fillLuma(const PixelRect& r, const PixelRect& clip, std::uint8_t luma);
    // A frame of `thickness` pixels inside `r`.
    void outline(const PixelRect& r, const PixelRect& clip, int thickness, YuvColour colour);

    std::uint8_t* lumaRow(int y) { return m_luma.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint8_t* lumaRow(int y) const { return m_luma.data() + static_cast<std::size_t>(y) * m_width; }
    const std::vector<std::uint8_t>& luma() const { return m_luma; }
    const std::vector<std::uint8_t>& cb() const { return m_cb; }
    const std::vector<std::uint8_t>& cr() const { return m_cr; }
    int chromaWidth() const { return m_width / 2; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_luma;
    std::vector<std::uint8_t> m_cb;
    std::vector<std::uint8_t> m_cr;
};

} // namespace dvrsim
