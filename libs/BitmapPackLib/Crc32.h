#pragma once

#include <cstdint>
#include <span>

namespace vordel::skinpack {

// CRC-32 (IEEE 802.3, reflected, as zlib computes it) of `bytes`, continuing
// from `crc` (0 to start).
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

} // namespace vordel::skinpack
