/*
 * Decodes the time, channel and type of a 32-byte event record and copies a recorder date-time,
 * field by field, into a calendar time.
 */
#include "viewer/search/EventRecord.h"

namespace viewer {

std::optional<EventRecord> EventRecord::decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    EventRecord record;
    record.time = *vordel::DvrTime::decode(bytes);
    record.channel = bytes[kChannelOffset];
    record.type = bytes[kTypeOffset];
    return record;
}

CalendarTime calendarTimeOf(const vordel::DvrTime& time)
{
    return CalendarTime{time.year, time.month, time.day, time.hour, time.minute, time.second};
}

} // namespace viewer
