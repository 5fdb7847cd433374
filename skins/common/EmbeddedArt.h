#pragma once

#include <cstdint>
#include <span>

namespace vordel::skin {

// One picture compiled into a skin library by the artwork generator: an
// 8-bit palette image whose rows of indices are PackBits-coded.
struct EmbeddedPicture {
    std::uint16_t id;
    std::uint16_t width;
    std::uint16_t height;
    std::uint16_t colours;
    const std::uint32_t* palette;   // 0xAARRGGBB
    const std::uint8_t* packed;
    std::uint32_t packedSize;
};

// The pictures of the library being built (generated source).
std::span<const EmbeddedPicture> skinArt();

} // namespace vordel::skin
