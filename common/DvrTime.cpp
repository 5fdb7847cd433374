/*
 * Converts the recorder's 8-byte time between raw bytes and named fields; decode and encodeTo use
 * the same byte positions, and encode fills a zeroed array through encodeTo.
 */
#include "common/DvrTime.h"

#include "common/ByteWriter.h"

namespace vordel {

std::optional<DvrTime> DvrTime::decode(std::span<const std::uint8_t> bytes)
{
    // Only the first 8 bytes are read; any extra bytes are ignored.
    if (bytes.size() < kSize)
        return std::nullopt;
    DvrTime t;
    t.day = bytes[0];
    t.month = bytes[1];
    t.year = getU16(bytes.data() + 2);
    t.reserved = bytes[4];
    t.second = bytes[5];
    t.minute = bytes[6];
    t.hour = bytes[7];
    return t;
}

void DvrTime::encodeTo(std::uint8_t* out) const
{
    out[0] = day;
    out[1] = month;
    putU16(out + 2, year);
    out[4] = reserved;
    out[5] = second;
    out[6] = minute;
    out[7] = hour;
}

std::array<std::uint8_t, DvrTime::kSize> DvrTime::encode() const
{
    std::array<std::uint8_t, kSize> out{};
    encodeTo(out.data());
    return out;
}

} // namespace vordel
