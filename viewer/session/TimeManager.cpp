#include "viewer/session/TimeManager.h"

#include "common/ByteReader.h"

#include <limits>

namespace viewer {
namespace {

constexpr int kYearLimit = 29000;
constexpr std::int64_t kSecondsPerDay = 86400;

bool isLeap(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (month 1-12, any day
// count carries into the following months).
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, CalendarTime& out)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

std::int64_t toSeconds(const CalendarTime& t)
{
    return daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

CalendarTime fromSeconds(std::int64_t seconds)
{
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    CalendarTime out;
    civilFromDays(days, out);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

} // namespace

bool CalendarTime::valid() const
{
    return year >= -kYearLimit && year <= kYearLimit && month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59
        && second >= 0 && second <= 59;
}

CalendarTime CalendarTime::plusMinutes(std::int64_t minutes) const
{
    return fromSeconds(toSeconds(*this) + minutes * 60);
}

int CalendarTime::weekday() const
{
    const std::int64_t days = daysFromCivil(year, month, day);
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::optional<TimeZonePacket> TimeZonePacket::decode(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(kSize))
        return std::nullopt;
    TimeZonePacket p;
    p.valid = in.u32(0);
    p.startMonth = in.u8(8);
    p.startDay = in.u8(9);
    p.startHour = in.u8(10);
    p.endMonth = in.u8(11);
    p.endDay = in.u8(12);
    p.endHour = in.u8(13);
    p.daylightEnabled = in.u8(14);
    p.daylightOffset = in.u8(15);
    p.zoneOffset = in.i32(16);
    p.startWeek = in.u8(20);
    p.startWeekday = in.u8(21);
    p.endWeek = in.u8(22);
    p.endWeekday = in.u8(23);
    return p;
}

void TimeManager::setRules(const TimeZonePacket& packet)
{
    m_zoneOffset = packet.zoneOffset;
    m_daylightEnabled = packet.daylightEnabled != 0 ? 1 : 0;
    if (packet.endMonth < packet.startMonth)
        return;
    m_startMonth = packet.startMonth;
    m_startDay = packet.startDay;
    m_startHour = packet.startHour;
    m_startWeek = packet.startWeek;
    m_startWeekday = packet.startWeekday;
    m_endMonth = packet.endMonth;
    m_endDay = packet.endDay;
    m_endHour = packet.endHour;
    m_endWeek = packet.endWeek;
    m_endWeekday = packet.endWeekday;
    m_daylightOffset = packet.daylightOffset;
}

std::optional<int> TimeManager::nthWeekday(int year, int month, int n, int weekday)
{
    if (year <= 1970 || month < 1 || n < 1 || n > 5 || weekday < 0 || weekday > 6)
        return std::nullopt;
    const int days = year > kYearLimit ? 0 : daysInMonth(year, month);
    int found = 0;
    int last = 0;
    for (int day = 1; day <= days; ++day) {
        if (CalendarTime{year, month, day, 0, 0, 0}.weekday() != weekday)
            continue;
        last = day;
        if (++found == n)
            return day;
    }
    // Week 5 in a month with four such days means the last one.
    if (found > 0 && n == 5)
        return last;
    return std::nullopt;
}

TimeManager::Edges TimeManager::edgesFor(int year) const
{
    Edges edges;
    int startDay = m_startDay;
    int endDay = m_endDay;
    if (m_startWeek != 0) {
        const auto s = nthWeekday(year, m_startMonth, m_startWeek, m_startWeekday);
        const auto e = nthWeekday(year, m_endMonth, m_endWeek, m_endWeekday);
        edges.lookupFailed = !s || !e;
        startDay = s.value_or(0);
        endDay = e.value_or(0);
    }
    edges.startIndex = m_startMonth * 744 + startDay * 24 + m_startHour;
    edges.endIndex = m_endMonth * 744 + endDay * 24 + m_endHour;
    return edges;
}

int TimeManager::daylightOrder(int year) const
{
    const Edges edges = edgesFor(year);
    if (m_startWeek != 0 && edges.lookupFailed)
        return 2;
    if (edges.endIndex > edges.startIndex)
        return 1;
    if (edges.endIndex < edges.startIndex)
        return 0;
    return 2;
}

DisplayConversion TimeManager::toDisplayTime(const CalendarTime& recorderTime) const
{
    if (!recorderTime.valid())
        return {recorderTime, false};
    const CalendarTime d = recorderTime.plusMinutes(m_zoneOffset);
    if (!rulesActive() || !d.valid())
        return {d, false};
    const int order = daylightOrder(d.year);
    const Edges edges = edgesFor(d.year);
    const int o = d.hourIndex();
    bool daylight = false;
    if (order == 1)
        daylight = edges.startIndex <= o && o < edges.endIndex - 1;
    else if (order == 0)
        daylight = o < edges.endIndex - 1 || o >= edges.startIndex;
    if (!daylight)
        return {d, false};
    return {d.plusMinutes(m_daylightOffset), true};
}

CalendarTime TimeManager::toRecorderTime(const CalendarTime& displayTime, bool preferDaylight) const
{
    if (!displayTime.valid())
        return {-1, -1, -1, -1, -1, -1};
    CalendarTime d = displayTime;
    if (rulesActive()) {
        const int order = daylightOrder(d.year);
        const Edges edges = edgesFor(d.year);
        const int m = d.hourIndex();
        const int endLimit = preferDaylight ? edges.endIndex : edges.endIndex - 1;
        bool daylight = false;
        if (order == 1)
            daylight = edges.startIndex < m && m < endLimit;
        else if (order == 0)
            daylight = m < endLimit || m > edges.startIndex;
        if (daylight)
            d = d.plusMinutes(-static_cast<std::int64_t>(m_daylightOffset));
    }
    return d.plusMinutes(-static_cast<std::int64_t>(m_zoneOffset));
}

bool TimeManager::isRepeatedHour(const CalendarTime& displayTime) const
{
    if (!rulesActive() || !displayTime.valid())
        return false;
    int endDay = m_endDay;
    if (m_startWeek != 0)
        endDay = nthWeekday(displayTime.year, m_endMonth, m_endWeek, m_endWeekday).value_or(0);
    const CalendarTime end{displayTime.year, m_endMonth, endDay, m_endHour, 0, 0};
    // A failed weekday lookup or a rule outside the calendar has no repeated hour.
    if (!end.valid())
        return false;
    return displayTime.hourIndex() == end.plusMinutes(-60).hourIndex();
}

std::int32_t TimeManager::secondsSince1970(const CalendarTime& time)
{
    if (!time.valid() || time.year < 1970)
        return -1;
    const std::int64_t seconds = toSeconds(time);
    if (seconds < 0 || seconds > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(seconds);
}

CalendarTime TimeManager::dateTimeOf(std::int32_t seconds)
{
    return fromSeconds(seconds);
}

} // namespace viewer
