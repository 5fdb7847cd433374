#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vordel::skinpack {

// PackBits run-length coding of picture rows: a control byte n in 0..127 is
// followed by n + 1 literal bytes, n in 129..255 by one byte repeated 257 - n
// times; 128 is skipped.

// Encodes `raw`; the result decodes back to exactly `raw`.
std::vector<std::uint8_t> packBitsEncode(std::span<const std::uint8_t> raw);

// Decodes `packed` into `out`, which must be filled exactly: false when the
// input ends early, runs past `out` or leaves input unused.
bool packBitsDecode(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);

} // namespace vordel::skinpack
