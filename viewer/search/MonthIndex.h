#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace viewer {

// Where one display day's events lie in the month's sorted (.tmp) file.
struct DayIndexEntry {
    std::uint32_t count = 0;   // records
    std::uint32_t offset = 0;  // bytes from the start of the sorted file
    std::uint32_t length = 0;  // bytes, count x 32

    friend bool operator==(const DayIndexEntry&, const DayIndexEntry&) = default;
};

// The 31 day entries of a month (days 1-31) and their 372-byte file form:
// per day u32 count, u32 offset, u32 length, little-endian.
struct MonthIndex {
    static constexpr int kDays = 31;
    static constexpr std::size_t kEntrySize = 12;
    static constexpr std::size_t kFileSize = kDays * kEntrySize;  // 372

    std::array<DayIndexEntry, kDays> days{};

    // Entry of day 1-31; nullptr for any other day.
    const DayIndexEntry* day(int dayOfMonth) const;
    DayIndexEntry* day(int dayOfMonth);

    // The 372-byte file image.
    std::array<std::uint8_t, kFileSize> encode() const;
    // Reads a file image; nullopt when fewer than 372 bytes are given.
    static std::optional<MonthIndex> decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const MonthIndex&, const MonthIndex&) = default;
};

} // namespace viewer
