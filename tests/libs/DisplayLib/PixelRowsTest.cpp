#include "libs/DisplayLib/PixelRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace displaylib {
namespace {

using Convert = void (*)(const std::uint8_t*, std::uint32_t*, std::size_t);

// Every row width around the four-pixel steps and the 16-byte loads, each
// row in a buffer of exactly its size (so the sanitizer sees any over-read),
// with bytes that differ per pixel and channel.
TEST(PixelRows, EveryWidthConvertsEachPixelToOpaqueRgb32)
{
    const struct {
        const char* name;
        Convert convert;
    } paths[] = {{"dispatched", bgr24ToRgb32}, {"portable", bgr24ToRgb32Portable}};
    for (const auto& path : paths) {
        for (std::size_t width : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 17u, 640u, 703u, 720u}) {
            SCOPED_TRACE(testing::Message() << path.name << ", width " << width);
            std::vector<std::uint8_t> row(width * 3);
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<std::uint8_t>(i * 37 + 11);
            std::vector<std::uint32_t> out(width + 1, 0x12345678u);  // one guard word past the end
            path.convert(row.data(), out.data(), width);
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
                ASSERT_EQ(out[x], 0xFF000000u | red << 16 | green << 8 | blue) << "pixel " << x;
            }
            EXPECT_EQ(out[width], 0x12345678u);
        }
    }
}

} // namespace
} // namespace displaylib
