#include "common/recordertime/ZoneRules.h"

namespace vordel::recordertime {
namespace {

// Whether hour index `m` lies in the daylight window that starts at `start`
// and ends before `endLimit`, for a daylight order (1 start first, 0 end
// first, 2 no window).
bool inDaylightWindow(int m, int order, int start, bool startHourInside, int endLimit)
{
    const bool fromStart = startHourInside ? m >= start : m > start;
    if (order == 1)
        return fromStart && m < endLimit;
    if (order == 0)
        return m < endLimit || fromStart;
    return false;
}

int orderOf(int start, int end, bool lookupFailed)
{
    if (lookupFailed || end == start)
        return 2;
    return end > start ? 1 : 0;
}

} // namespace

ZoneRules::Edges ZoneRules::edgesFor(int year, OrderMonthHours monthHours) const
{
    const auto startDay = m_rule.startDay(year);
    const auto endDay = m_rule.endDay(year);
    const int hoursPerMonth = static_cast<int>(monthHours);
    Edges edges;
    edges.lookupFailed = !startDay || !endDay;
    edges.endDay = endDay.value_or(0);
    edges.start = m_rule.start.month * hoursPerMonth + startDay.value_or(0) * 24 + m_rule.start.hour;
    edges.end = m_rule.end.month * hoursPerMonth + edges.endDay * 24 + m_rule.end.hour;
    return edges;
}

int ZoneRules::daylightOrder(int year, OrderMonthHours monthHours) const
{
    const Edges edges = edgesFor(year, monthHours);
    return orderOf(edges.start, edges.end, edges.lookupFailed);
}

DisplayConversion ZoneRules::toDisplayTime(const CalendarTime& baseTime) const
{
    if (!baseTime.valid())
        return {baseTime, false};
    const CalendarTime local = baseTime.plusMinutes(m_zoneOffsetMinutes);
    if (!rulesActive() || !local.valid())
        return {local, false};
    const Edges edges = edgesFor(local.year, OrderMonthHours::Calendar);
    const int order = orderOf(edges.start, edges.end, edges.lookupFailed);
    if (!inDaylightWindow(local.hourIndex(), order, edges.start, true, edges.end - 1))
        return {local, false};
    return {local.plusMinutes(m_daylightOffsetMinutes), true};
}

CalendarTime ZoneRules::toBaseTime(const CalendarTime& shownTime, const BackReading& reading,
                                   RepeatedHour repeated) const
{
    if (!shownTime.valid())
        return {-1, -1, -1, -1, -1, -1};
    CalendarTime local = shownTime;
    if (rulesActive()) {
        const Edges edges = edgesFor(shownTime.year, OrderMonthHours::Calendar);
        const int order = daylightOrder(shownTime.year, reading.orderMonthHours);
        const int endLimit = repeated == RepeatedHour::AsDaylight ? edges.end : edges.end - 1;
        if (inDaylightWindow(shownTime.hourIndex(), order, edges.start, reading.startHourIsDaylight, endLimit))
            local = local.plusMinutes(-static_cast<std::int64_t>(m_daylightOffsetMinutes));
    }
    return local.plusMinutes(-static_cast<std::int64_t>(m_zoneOffsetMinutes));
}

bool ZoneRules::isRepeatedHour(const CalendarTime& shownTime) const
{
    if (!rulesActive() || !shownTime.valid())
        return false;
    const Edges edges = edgesFor(shownTime.year, OrderMonthHours::Calendar);
    const int order = orderOf(edges.start, edges.end, edges.lookupFailed);
    const int m = shownTime.hourIndex();
    // The end moment, carried across day, month and year, less one hour names
    // the repeated hour (an end hour of 24 is midnight of the next day).
    const CalendarTime beforeEnd =
        CalendarTime::carried(shownTime.year, m_rule.end.month, edges.endDay, m_rule.end.hour, 0, 0).plusMinutes(-60);
    // It counts only where the conversions read it two ways: that drops a year
    // without daylight saving (a failed lookup) and an end just past a 30-day
    // month, whose hour before has no place in the 744-hour index.
    const bool readingsDiffer = inDaylightWindow(m, order, edges.start, false, edges.end)
        != inDaylightWindow(m, order, edges.start, false, edges.end - 1);
    return readingsDiffer && beforeEnd.hourIndex() == m;
}

} // namespace vordel::recordertime
