#pragma once

#include <cstdint>
#include <vector>

namespace viewer {

// Bytes per picture row for the deinterlacer: width x 3 rounded up to a
// multiple of 4 (for a 640-wide picture exactly width x 3).
constexpr std::size_t deinterlaceStride(std::size_t width)
{
    return (width * 3 + 3) & ~static_cast<std::size_t>(3);
}

// The deinterlacing rule written out step by step (copy, two marker planes,
// 3 by 3 neighbourhood count); allocates its working buffers on every call.
// Kept as the reference the fast version is checked against.
void deinterlaceReference(std::uint8_t* pixels, std::size_t width, std::size_t height);

// The same rule, same output, without per-frame allocation. Marks exist only
// on odd rows and the rows above and below are even, so the 3 by 3 count
// reduces to the marks left and right on the same row; the rows read (even)
// are never written, so the pass can run in place.
class Deinterlacer {
public:
    // Buffers for pictures up to `maxWidth` pixels wide.
    explicit Deinterlacer(std::size_t maxWidth);

    // Deinterlaces a picture of `width` x `height` pixels with rows of
    // deinterlaceStride(width) bytes; does nothing when wider than the maximum.
    void apply(std::uint8_t* pixels, std::size_t width, std::size_t height);

private:
    static constexpr std::size_t kPad = 4;

    std::size_t m_maxWidth;
    std::vector<std::int32_t> m_products;    // d(k) per byte of one row, then a pad
    std::vector<std::uint8_t> m_marks;       // first marker plane per byte, padded on both sides
    std::vector<std::uint8_t> m_repair;      // second marker plane per byte, after a zero pad
    std::vector<std::uint8_t> m_pixelStart;  // 1 at every pixel's first byte
};

} // namespace viewer
