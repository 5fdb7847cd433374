/*
 * Computes CRC-32 a byte at a time through a 256-entry table built at compile time from the
 * reflected polynomial.
 */
#include "libs/BitmapPackLib/Crc32.h"

#include <array>

namespace vordel::skinpack {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    // Inverting on entry and exit makes chaining work: crc32(b, crc32(a)) equals the CRC of a
    // followed by b.
    crc = ~crc;
    for (const std::uint8_t byte : bytes)
        crc = kTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

} // namespace vordel::skinpack
