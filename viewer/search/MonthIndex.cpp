/*
 * Maps day numbers to entries of the month's 31-day index and converts the index to and from its
 * 372-byte file image. Each day occupies 12 bytes: count, offset and length as little-endian u32
 * values, so day d starts at byte (d - 1) x 12.
 */
#include "viewer/search/MonthIndex.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace viewer {

const DayIndexEntry* MonthIndex::day(int dayOfMonth) const
{
    if (dayOfMonth < 1 || dayOfMonth > kDays)
        return nullptr;
    return &days[static_cast<std::size_t>(dayOfMonth - 1)];
}

DayIndexEntry* MonthIndex::day(int dayOfMonth)
{
    // The non-const overload reuses the const one, so the 1..31 range check lives in one place.
    return const_cast<DayIndexEntry*>(static_cast<const MonthIndex&>(*this).day(dayOfMonth));
}

std::array<std::uint8_t, MonthIndex::kFileSize> MonthIndex::encode() const
{
    std::array<std::uint8_t, kFileSize> out{};
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Example: days[2], which is day 3, starts at byte 24, with its offset field at 28 and its
        // length at 32.
        std::uint8_t* at = out.data() + i * kEntrySize;
        vordel::putU32(at, days[i].count);
        vordel::putU32(at + 4, days[i].offset);
        vordel::putU32(at + 8, days[i].length);
    }
    return out;
}

std::optional<MonthIndex> MonthIndex::decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kFileSize)
        return std::nullopt;
    vordel::ByteReader reader(bytes.first(kFileSize));
    MonthIndex index;
    for (std::size_t i = 0; i < index.days.size(); ++i) {
        const std::size_t at = i * kEntrySize;
        index.days[i] = DayIndexEntry{reader.u32(at), reader.u32(at + 4), reader.u32(at + 8)};
    }
    // Returns nullopt if the reader flags any read as failed, so a partly read image is never
    // returned.
    if (!reader.ok())
        return std::nullopt;
    return index;
}

} // namespace viewer
