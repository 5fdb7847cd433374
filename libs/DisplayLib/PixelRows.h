#pragma once

#include <cstddef>
#include <cstdint>

namespace displaylib {

// Converts `pixels` pixels of 24-bit blue, green, red bytes into 32-bit words
// 0xFFRRGGBB (QImage::Format_RGB32, the format the painter blits without
// converting). Uses SSSE3 byte shuffles where the processor has them; reads
// exactly pixels * 3 bytes.
void bgr24ToRgb32(const std::uint8_t* source, std::uint32_t* target, std::size_t pixels);

// The same one pixel at a time, on any processor.
void bgr24ToRgb32Portable(const std::uint8_t* source, std::uint32_t* target, std::size_t pixels);

} // namespace displaylib
