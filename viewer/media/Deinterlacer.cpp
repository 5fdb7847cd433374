#include "viewer/media/Deinterlacer.h"

#include <algorithm>
#include <cstring>

namespace viewer {

namespace {

constexpr int kCombThreshold = 400;

int comb(const std::uint8_t* above, const std::uint8_t* pixel, const std::uint8_t* below)
{
    int d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = (below[k] - pixel[k]) * (above[k] - pixel[k]);
    return 3 * d[2] + 6 * d[1] + d[0];
}

} // namespace

void deinterlaceReference(std::uint8_t* pixels, std::size_t width, std::size_t height)
{
    const std::size_t stride = deinterlaceStride(width);
    std::vector<std::uint8_t> copy(pixels, pixels + stride * height);
    std::vector<std::uint8_t> first(width * height, 0);
    std::vector<std::uint8_t> second(width * height, 0);

    for (std::size_t y = 1; y + 1 < height; y += 2) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* c = pixels + y * stride + x * 3;
            if (comb(c - stride, c, c + stride) > kCombThreshold)
                first[y * width + x] = 1;
        }
    }
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (!first[y * width + x])
                continue;
            int count = 0;
            for (std::size_t ny = (y > 0 ? y - 1 : 0); ny <= std::min(y + 1, height - 1); ++ny)
                for (std::size_t nx = (x > 0 ? x - 1 : 0); nx <= std::min(x + 1, width - 1); ++nx)
                    count += first[ny * width + nx];
            if (count >= 2)
                second[y * width + x] = 1;
        }
    }
    for (std::size_t y = 1; y + 1 < height; y += 2) {
        for (std::size_t x = 0; x < width; ++x) {
            if (!second[y * width + x])
                continue;
            const std::uint8_t* above = pixels + (y - 1) * stride + x * 3;
            const std::uint8_t* below = pixels + (y + 1) * stride + x * 3;
            std::uint8_t* out = copy.data() + y * stride + x * 3;
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>((above[k] + below[k]) >> 1);
        }
    }
    std::memcpy(pixels, copy.data(), copy.size());
}

Deinterlacer::Deinterlacer(std::size_t maxWidth)
    : m_maxWidth(maxWidth),
      m_products(maxWidth * 3 + kPad, 0),
      m_marks(maxWidth * 3 + 2 * kPad, 0),
      m_repair(maxWidth * 3 + kPad, 0),
      m_pixelStart(maxWidth * 3, 0)
{
    for (std::size_t j = 0; j < m_pixelStart.size(); j += 3)
        m_pixelStart[j] = 1;
}

// Every loop below runs over contiguous bytes of one row so that the compiler
// vectorises it (and builds an AVX2 version beside the baseline one). A
// pixel's values live at its first byte (j = 3x); the other byte positions
// compute values that the pixel-start pattern masks out.
namespace {

// First marker plane of one odd row into marks[j] for j = 3x; false when
// nothing is marked. The pads around `marks` stay 0: the neighbourhood is
// clipped to the picture.
__attribute__((target_clones("avx2", "default")))
bool markRow(const std::uint8_t* __restrict above, const std::uint8_t* __restrict row,
             const std::uint8_t* __restrict below, std::size_t bytes, std::int32_t* __restrict d,
             const std::uint8_t* __restrict start, std::uint8_t* __restrict marks)
{
    for (std::size_t j = 0; j < bytes; ++j)
        d[j] = (static_cast<std::int32_t>(below[j]) - row[j]) * (static_cast<std::int32_t>(above[j]) - row[j]);
    unsigned any = 0;
    for (std::size_t j = 0; j < bytes; ++j) {
        const std::int32_t comb = 3 * d[j + 2] + 6 * d[j + 1] + d[j];
        const std::uint8_t mark = static_cast<std::uint8_t>((comb > kCombThreshold ? 1 : 0) & start[j]);
        marks[j] = mark;
        any |= mark;
    }
    return any != 0;
}

// Second plane and the repair of one odd row.
__attribute__((target_clones("avx2", "default")))
void repairRow(const std::uint8_t* __restrict above, std::uint8_t* __restrict row,
               const std::uint8_t* __restrict below, std::size_t bytes, const std::uint8_t* __restrict marks,
               std::uint8_t* __restrict repair)
{
    // Only odd rows carry marks, so the 3 x 3 count of a marked pixel is 2 or
    // more exactly when the pixel left or right of it is marked too.
    for (std::size_t j = 0; j < bytes; ++j)
        repair[j] = static_cast<std::uint8_t>(marks[j] & (marks[j - 3] | marks[j + 3]));
    // A pixel's decision sits at its first byte and covers the next two.
    for (std::size_t j = 0; j < bytes; ++j) {
        const auto average = static_cast<std::uint8_t>((static_cast<unsigned>(above[j]) + below[j]) >> 1);
        row[j] = (repair[j] | repair[j - 1] | repair[j - 2]) ? average : row[j];
    }
}

} // namespace

void Deinterlacer::apply(std::uint8_t* pixels, std::size_t width, std::size_t height)
{
    if (width > m_maxWidth || width == 0)
        return;
    const std::size_t stride = deinterlaceStride(width);
    // Clear the right pad after a wider picture used these buffers.
    std::fill_n(m_marks.begin() + static_cast<std::ptrdiff_t>(kPad + width * 3), kPad, 0);
    for (std::size_t y = 1; y + 1 < height; y += 2) {
        const std::uint8_t* above = pixels + (y - 1) * stride;
        std::uint8_t* row = pixels + y * stride;
        const std::uint8_t* below = pixels + (y + 1) * stride;
        std::uint8_t* marks = m_marks.data() + kPad;
        if (markRow(above, row, below, width * 3, m_products.data(), m_pixelStart.data(), marks))
            repairRow(above, row, below, width * 3, marks, m_repair.data() + kPad);
    }
}

} // namespace viewer
