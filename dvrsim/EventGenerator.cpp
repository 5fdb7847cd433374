/*
 * Produces a repeatable stream of synthetic recorder events and list records from a seed. Each day
 * draws from its own generator, seeded by the seed and the day number, so a date's events do not
 * depend on which other days were asked for. month filters those days to a time window. The record
 * functions pack events, or hour-sized time spans, into fixed-size byte records.
 */
#include "dvrsim/EventGenerator.h"

#include "dvrsim/CalendarMath.h"

#include <algorithm>

namespace dvrsim {
namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    std::uint32_t between(std::uint32_t low, std::uint32_t high)
    {
        // The width is computed in 64 bits so that the full range from 0 to 2^32-1 does not wrap
        // to zero.
        return low + static_cast<std::uint32_t>(next() % (static_cast<std::uint64_t>(high) - low + 1));
    }

private:
    std::uint64_t m_state;
};

constexpr std::int64_t kSecondsPerDay = 86400;

} // namespace

EventGenerator::EventGenerator(std::uint64_t seed, std::uint32_t channels)
    : m_seed(seed), m_channels(channels == 0 ? 1 : channels)
{
}

std::vector<SyntheticEvent> EventGenerator::day(int year, int month, int dayOfMonth) const
{
    const std::int64_t dayNumber = calendar::daysFromCivil(year, month, dayOfMonth);
    Random random(m_seed * 1000003u + static_cast<std::uint64_t>(dayNumber));
    // About one day in seven is busy, with 150..400 events; the rest have 3..40.
    const bool busy = random.between(0, 6) == 0;
    const std::uint32_t count = busy ? random.between(150, 400) : random.between(3, 40);

    std::vector<std::uint32_t> seconds(count);
    for (auto& second : seconds)
        second = random.between(0, kSecondsPerDay - 1);
    // All times are drawn and sorted before any channel or kind is drawn, so reordering these
    // draws changes every generated day.
    std::sort(seconds.begin(), seconds.end());

    std::vector<SyntheticEvent> events;
    events.reserve(count);
    for (std::uint32_t second : seconds) {
        SyntheticEvent event;
        event.time = calendar::fromSeconds(dayNumber * kSecondsPerDay + second);
        event.channel = static_cast<std::uint8_t>(random.between(0, m_channels - 1));
        const std::uint32_t kind = random.between(0, 9);
        // Kind 0 is Loss (1 in 10), 1..3 is Alarm (3 in 10), and 4..9 is Motion.
        event.type = kind == 0 ? EventType::Loss : (kind <= 3 ? EventType::Alarm : EventType::Motion);
        events.push_back(event);
    }
    return events;
}

std::vector<SyntheticEvent> EventGenerator::month(int year, int month, std::int64_t first, std::int64_t last) const
{
    std::vector<SyntheticEvent> events;
    const int days = calendar::daysInMonth(year, month);
    for (int d = 1; d <= days; ++d) {
        const std::int64_t dayStart = calendar::daysFromCivil(year, month, d) * kSecondsPerDay;
        // Days that end before `first` or start after `last` are not generated at all; both bounds
        // are inclusive.
        if (dayStart + kSecondsPerDay <= first || dayStart > last)
            continue;
        for (const SyntheticEvent& event : day(year, month, d)) {
            const std::int64_t at = calendar::toSeconds(event.time);
            if (at >= first && at <= last)
                events.push_back(event);
        }
    }
    return events;
}

std::array<std::uint8_t, kListRecordSize> EventGenerator::encode(const SyntheticEvent& event)
{
    std::array<std::uint8_t, kListRecordSize> record{};
    event.time.encodeTo(record.data());
    // Bytes 14 and 15 hold the channel and the type after the encoded time; all other bytes stay
    // zero.
    record[14] = event.channel;
    record[15] = static_cast<std::uint8_t>(event.type);
    return record;
}

std::vector<std::uint8_t> EventGenerator::monthRecords(int year, int month, std::int64_t first,
                                                       std::int64_t last) const
{
    const auto events = this->month(year, month, first, last);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(events.size() * kListRecordSize);
    for (const SyntheticEvent& event : events) {
        const auto record = encode(event);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::vector<std::uint8_t> EventGenerator::recordList(std::int64_t first, std::int64_t last)
{
    std::vector<std::uint8_t> bytes;
    if (last < first)
        return bytes;
    std::int64_t start = first;
    while (start <= last) {
        // Each piece ends at the next hour boundary or at `last`. Example: 05:20 to 07:10 gives
        // 05:20-06:00, 06:00-07:00 and 07:00-07:10. A `last` exactly on an hour adds a final piece
        // whose start and end are equal.
        const std::int64_t hourEnd = (start / 3600 + 1) * 3600;
        const std::int64_t end = std::min(hourEnd, last);
        std::array<std::uint8_t, kListRecordSize> record{};
        calendar::fromSeconds(start).encodeTo(record.data());
        calendar::fromSeconds(end).encodeTo(record.data() + 8);
        bytes.insert(bytes.end(), record.begin(), record.end());
        start = hourEnd;
    }
    return bytes;
}

} // namespace dvrsim
