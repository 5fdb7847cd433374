#pragma once

#include "common/DvrTime.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dvrsim {

inline constexpr std::size_t kListRecordSize = 32;

// Event types of an event record (byte 15).
enum class EventType : std::uint8_t { Loss = 0, Alarm = 1, Motion = 2 };

struct SyntheticEvent {
    vordel::DvrTime time;
    std::uint8_t channel = 0;  // 0-based
    EventType type = EventType::Motion;
};

// The recorder's synthetic event log and recordings. Events of a day depend
// only on the date, the event seed and the channel count: the same day always has
// the same events. About one day in seven is busy (150..400 events); the
// others have 3..40. Everything is clipped to the recorded range.
class EventGenerator {
public:
    EventGenerator(std::uint64_t seed, std::uint32_t channels);

    // Events of one day in time order (before clipping).
    std::vector<SyntheticEvent> day(int year, int month, int day) const;
    // Events of a month inside [first, last] (seconds since 1970), in time order.
    std::vector<SyntheticEvent> month(int year, int month, std::int64_t first, std::int64_t last) const;

    // 32-byte event record: time at 0, channel at 14, type at 15.
    static std::array<std::uint8_t, kListRecordSize> encode(const SyntheticEvent& event);
    // The records of a month, back to back.
    std::vector<std::uint8_t> monthRecords(int year, int month, std::int64_t first, std::int64_t last) const;

    // Record list: one recording per started hour of [first, last]; entry
    // time at 0 is the start, save time at 8 the end (last for the running one).
    static std::vector<std::uint8_t> recordList(std::int64_t first, std::int64_t last);

private:
    std::uint64_t m_seed;
    std::uint32_t m_channels;
};

} // namespace dvrsim
