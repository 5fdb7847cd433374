/*
 * Converts a rectangle of a 24-bit blue-green-red picture into opaque 32-bit pixels at another
 * size by nearest-pixel sampling. scale() has prepare() build or reuse two tables: a source byte
 * offset for each target column and a source row for each target row. It then fills the target one
 * row at a time, copying the row above whenever both sample the same source row.
 */
#include "libs/DisplayLib/PictureScaler.h"

#include "libs/DisplayLib/PixelRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace displaylib {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The source index each target index samples: the centre of the target pixel
// mapped into the source in 16.16 fixed point with a truncated step, the way
// the painter's nearest-pixel scaling walks a row; clamped into the source.
std::vector<int> nearestSamples(int sourceStart, int sourceLength, int targetLength)
{
    std::vector<int> samples(static_cast<std::size_t>(targetLength));
    const double scale = static_cast<double>(sourceLength) / targetLength;
    const auto step = static_cast<std::int64_t>(65536.0 * scale);
    // Example: a source length of 4 drawn at 2 gives scale 2.0 and step 131072. Starting at 65535,
    // the samples are 65535 >> 16 = 0 and 196607 >> 16 = 2.
    std::int64_t position = static_cast<std::int64_t>(std::ceil(0.5 * scale * 65536.0)) - 1
                          + std::int64_t{sourceStart} * 65536;
    for (int& sample : samples) {
        // The clamp stops rounding at the far end from stepping past the last source index.
        sample = std::clamp(static_cast<int>(position >> 16), sourceStart, sourceStart + sourceLength - 1);
        position += step;
    }
    return samples;
}

} // namespace

void PictureScaler::prepare(const PictureArea& area, int targetWidth, int targetHeight)
{
    // The tables are rebuilt only when the area or the target size changes, so a run of frames of
    // one size reuses them.
    if (area.left == m_area.left && area.top == m_area.top && area.width == m_area.width
        && area.height == m_area.height && targetWidth == m_targetWidth && targetHeight == m_targetHeight)
        return;
    m_area = area;
    m_targetWidth = targetWidth;
    m_targetHeight = targetHeight;
    const std::vector<int> columns = nearestSamples(area.left, area.width, targetWidth);
    m_columnBytes.resize(columns.size());
    // Offsets are in bytes, three per source pixel, so the row loops add them straight to the
    // start of the row.
    std::transform(columns.begin(), columns.end(), m_columnBytes.begin(),
                   [](int column) { return static_cast<std::uint32_t>(column) * 3; });
    m_rows = nearestSamples(area.top, area.height, targetHeight);
}

void PictureScaler::scale(const std::uint8_t* pixels, std::size_t stride, const PictureArea& area,
                          std::uint32_t* target, std::size_t targetStride, int targetWidth, int targetHeight)
{
    if (targetWidth <= 0 || targetHeight <= 0 || area.width <= 0 || area.height <= 0)
        return;
    prepare(area, targetWidth, targetHeight);
    // A 4-byte load of a pixel reads one byte past it: only where that byte is
    // still in the row (the columns only grow, so those come first).
    std::size_t wideLoads = 0;
    // On a little-endian machine the loaded word holds blue, green and red in its low three bytes
    // and the next byte on top, which the mask drops. Samples never decrease, so the offsets that
    // leave four bytes in the row come first. With a 12-byte stride, offset 9 would need byte 12
    // and goes to the byte loop.
    if constexpr (std::endian::native == std::endian::little)
        wideLoads = static_cast<std::size_t>(
            std::partition_point(m_columnBytes.begin(), m_columnBytes.end(),
                                 [&](std::uint32_t offset) { return offset + 4 <= stride; })
            - m_columnBytes.begin());
    // At one source pixel per target pixel the step is 65536 and the column table counts up from
    // area.left, so the row is converted directly.
    const bool sameSize = area.width == targetWidth;
    auto* out = reinterpret_cast<std::uint8_t*>(target);
    int previousRow = -1;
    for (int y = 0; y < targetHeight; ++y, out += targetStride) {
        const int row = m_rows[static_cast<std::size_t>(y)];
        auto* line = reinterpret_cast<std::uint32_t*>(out);
        // When upscaling, neighbouring target rows sample the same source row, and the finished
        // row above is copied.
        if (row == previousRow) {
            std::memcpy(out, out - targetStride, static_cast<std::size_t>(targetWidth) * 4);
            continue;
        }
        previousRow = row;
        const std::uint8_t* source = pixels + static_cast<std::size_t>(row) * stride;
        if (sameSize) {
            bgr24ToRgb32(source + std::size_t{static_cast<unsigned>(area.left)} * 3, line,
                         static_cast<std::size_t>(targetWidth));
            continue;
        }
        std::size_t x = 0;
        for (; x < wideLoads; ++x) {
            std::uint32_t word;
            std::memcpy(&word, source + m_columnBytes[x], sizeof word);
            line[x] = kOpaque | (word & 0x00FFFFFFu);
        }
        // These are the columns past the wide loads, and every column on a big-endian machine;
        // each is built one byte at a time.
        for (; x < m_columnBytes.size(); ++x) {
            const std::uint8_t* pixel = source + m_columnBytes[x];
            line[x] = kOpaque | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
        }
    }
}

} // namespace displaylib
