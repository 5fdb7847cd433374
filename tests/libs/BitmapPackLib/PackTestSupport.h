#pragma once

#include "libs/BitmapPackLib/SkinPackWriter.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <vector>

namespace packtest {

// A small Indexed8 picture whose pixels depend on `seed`, with flat runs and
// noisy stretches so that both kinds of PackBits blocks occur.
inline platform::Bitmap picture(std::int32_t width, std::int32_t height, std::uint32_t seed)
{
    platform::Bitmap b;
    b.format = platform::Bitmap::Format::Indexed8;
    b.width = width;
    b.height = height;
    b.stride = width;
    for (std::uint32_t i = 0; i < 4; ++i)
        b.palette.push_back(0xFF000000u | (seed * 0x010203u + i * 0x404040u));
    b.pixels.resize(std::size_t(width) * std::size_t(height));
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < b.pixels.size(); ++i) {
        state = state * 1103515245u + 12345u;
        b.pixels[i] = (i / 7) % 3 == 0 ? std::uint8_t((state >> 16) % 4) : std::uint8_t(seed % 4);
    }
    return b;
}

// A valid pack: rectangle 30100, bitmap 10001 (40 x 30), button 20000 (4 pictures 12 x 10).
inline std::vector<std::uint8_t> samplePack()
{
    vordel::skinpack::SkinPackWriter writer;
    writer.setProductId(77);
    writer.addRect(30100, platform::Rect{1, 2, 3, 4});
    writer.addBitmap(10001, platform::Rect{0, 0, 40, 30}, picture(40, 30, 5));
    writer.addButton(20000, platform::Rect{5, 6, 17, 16},
                     {picture(12, 10, 1), picture(12, 10, 2), picture(12, 10, 3), picture(12, 10, 4)});
    return writer.build();
}

} // namespace packtest
