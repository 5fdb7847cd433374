#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace displaylib {

// A part of a picture, in pixels.
struct PictureArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Scales part of a 24-bit picture (blue, green, red) into 32-bit 0xFFRRGGBB
// pixels with nearest-pixel sampling, the painter's own rule for unsmoothed
// scaling, so that a picture scaled here and blitted looks exactly like one
// the painter scales. Keeps its sampling tables between calls of one size.
class PictureScaler {
public:
    // `pixels`: rows of `stride` bytes; `area` must lie inside the picture.
    // `target`: `targetHeight` rows of `targetStride` bytes, `targetWidth` pixels each.
    void scale(const std::uint8_t* pixels, std::size_t stride, const PictureArea& area, std::uint32_t* target,
               std::size_t targetStride, int targetWidth, int targetHeight);

private:
    void prepare(const PictureArea& area, int targetWidth, int targetHeight);

    PictureArea m_area;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    std::vector<std::uint32_t> m_columnBytes;  // byte offset in a source row, per target column
    std::vector<int> m_rows;                   // source row, per target row
};

} // namespace displaylib
