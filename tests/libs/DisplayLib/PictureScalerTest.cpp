#include "libs/DisplayLib/PictureScaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace displaylib {
namespace {

// A picture whose every pixel says where it is: blue = x, green = y, red = 0x5A.
std::vector<std::uint8_t> positionPicture(int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 0x5A;
        }
    }
    return pixels;
}

// Scaling: every target pixel is an opaque copy of a source pixel inside the
// area, the sampled columns and rows only grow, reach both edges of the area
// and leave no gap wider than the scale; no byte outside the picture is read
// (the sanitizer checks the picture buffer, which is exactly its size).
TEST(PictureScaler, EveryTargetPixelCopiesTheNearestSourcePixelOfTheArea)
{
    struct Case {
        int width, height;
        PictureArea area;
        int targetWidth, targetHeight;
    };
    const Case cases[] = {
        {64, 48, {0, 0, 64, 48}, 64, 48},          // same size
        {64, 48, {0, 0, 64, 48}, 200, 150},        // larger
        {200, 150, {0, 0, 200, 150}, 64, 48},      // smaller
        {250, 200, {6, 2, 238, 194}, 220, 165},    // margins, the area touching no edge
        {250, 200, {14, 2, 236, 184}, 250, 247},   // margins to the right edge, narrower and taller
        {97, 61, {1, 1, 96, 60}, 331, 17},         // odd sizes, the last column through the narrow load
        {5, 3, {4, 2, 1, 1}, 7, 5},                // one pixel spread over the target
    };
    PictureScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " area " << c.area.left << ","
                                        << c.area.top << " " << c.area.width << "x" << c.area.height << " to "
                                        << c.targetWidth << "x" << c.targetHeight);
        const std::vector<std::uint8_t> picture = positionPicture(c.width, c.height);
        const std::size_t targetStride = static_cast<std::size_t>(c.targetWidth) * 4 + 8;  // rows with padding
        std::vector<std::uint32_t> target(targetStride / 4 * c.targetHeight, 0x01020304u);
        scaler.scale(picture.data(), static_cast<std::size_t>(c.width) * 3, c.area, target.data(), targetStride,
                     c.targetWidth, c.targetHeight);
        const int right = c.area.left + c.area.width - 1;
        const int bottom = c.area.top + c.area.height - 1;
        std::vector<int> columns, rows;
        for (int y = 0; y < c.targetHeight; ++y) {
            for (int x = 0; x < c.targetWidth; ++x) {
                const std::uint32_t pixel = target[static_cast<std::size_t>(y) * targetStride / 4 + x];
                ASSERT_EQ(pixel >> 16, 0xFF5Au) << "pixel " << x << "," << y;
                const int sourceX = static_cast<int>(pixel & 0xFF);
                const int sourceY = static_cast<int>(pixel >> 8 & 0xFF);
                ASSERT_TRUE(sourceX >= c.area.left && sourceX <= right && sourceY >= c.area.top && sourceY <= bottom)
                    << "pixel " << x << "," << y << " from " << sourceX << "," << sourceY;
                if (y == 0)
                    columns.push_back(sourceX);
                else
                    ASSERT_EQ(sourceX, columns[static_cast<std::size_t>(x)]) << "column " << x << " row " << y;
                if (x == 0)
                    rows.push_back(sourceY);
            }
            EXPECT_EQ(target[static_cast<std::size_t>(y) * targetStride / 4 + c.targetWidth], 0x01020304u);
        }
        for (const auto* samples : {&columns, &rows}) {
            const int first = samples == &columns ? c.area.left : c.area.top;
            const int last = samples == &columns ? right : bottom;
            const int length = last - first + 1;
            const int target = static_cast<int>(samples->size());
            EXPECT_LE(samples->front() - first, length / target);
            EXPECT_LE(last - samples->back(), length / target);
            for (std::size_t i = 1; i < samples->size(); ++i) {
                EXPECT_GE((*samples)[i], (*samples)[i - 1]);
                EXPECT_LE((*samples)[i] - (*samples)[i - 1], (length + target - 1) / target);
            }
        }
        if (c.area.width == c.targetWidth && c.area.height == c.targetHeight) {
            for (int x = 0; x < c.targetWidth; ++x)
                EXPECT_EQ(columns[static_cast<std::size_t>(x)], c.area.left + x);
        }
    }
}

} // namespace
} // namespace displaylib
