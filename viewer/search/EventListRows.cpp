/*
 * Turns a page of raw 32-byte event records into the texts of the search dialog's list rows. Each
 * row holds a number, a 1-based channel, the caption key of the event type, and the event time
 * converted to display time.
 */
#include "viewer/search/EventListRows.h"

#include "viewer/search/EventRecord.h"

#include <algorithm>
#include <cstdio>

namespace viewer {

std::string_view eventTypeKey(std::uint8_t type)
{
    switch (type) {
    case EventRecord::kLoss:
        return "LOSS";
    case EventRecord::kAlarm:
        return "ALARM";
    case EventRecord::kMotion:
        return "MOTION";
    default:
        return "NO EVENT";
    }
}

std::string formatListTime(const CalendarTime& time)
{
    char text[64];
    // snprintf truncates to the 64-byte buffer instead of writing past it.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

std::vector<EventListRow> eventListRows(std::span<const std::uint8_t> page, int records, const TimeManager& rules)
{
    // A negative count becomes 0, and the count is capped at the page's whole records: a 100-byte
    // page with records = 5 gives 3 rows.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(records, 0)), page.size() / EventRecord::kSize);
    std::vector<EventListRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The dereference relies on i < count, which leaves at least one whole record in the
        // subspan.
        const EventRecord record = *EventRecord::decode(page.subspan(i * EventRecord::kSize));
        const CalendarTime shown = rules.toDisplayTime(calendarTimeOf(record.time)).time;
        // Row numbers restart at 1 on every page, and the channel stored 0-based is shown as
        // channel + 1.
        rows.push_back(EventListRow{std::to_string(i + 1), std::to_string(record.channel + 1),
                                    std::string(eventTypeKey(record.type)), formatListTime(shown)});
    }
    return rows;
}

} // namespace viewer
