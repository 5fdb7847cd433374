/*
 * Parses a POSIX TZ string left to right by consuming a string_view. skipName and duration read
 * the standard name and offset; an optional daylight name, offset and two transitions follow, and
 * parse requires that nothing is left over. utcOffsetAt places both transitions in the UTC year of
 * the instant and picks the daylight or standard offset.
 */
#include "common/recordertime/PosixTzRule.h"

#include "common/recordertime/Calendar.h"
#include "common/recordertime/CalendarTime.h"

#include <cctype>

namespace vordel::recordertime {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A zone abbreviation: three or more letters, or anything quoted in <...>.
bool skipName(std::string_view& text)
{
    if (!text.empty() && text.front() == '<') {
        const auto close = text.find('>');
        // The quoted form needs at least three characters between the brackets, so the closing
        // bracket must be at index 4 or later.
        if (close == std::string_view::npos || close < 4)
            return false;
        text.remove_prefix(close + 1);
        return true;
    }
    std::size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters])) != 0)
        ++letters;
    if (letters < 3)
        return false;
    text.remove_prefix(letters);
    return true;
}

std::optional<int> number(std::string_view& text, int maximum)
{
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;
    int value = 0;
    while (!text.empty() && isDigit(text.front())) {
        value = value * 10 + (text.front() - '0');
        // Checking against maximum after each digit keeps value from overflowing on long digit
        // runs. Leading zeros are accepted, so 007 reads as 7.
        if (value > maximum)
            return std::nullopt;
        text.remove_prefix(1);
    }
    return value;
}

// [+-]hh[:mm[:ss]] in seconds; hours up to 167 (the extended form).
std::optional<std::int32_t> duration(std::string_view& text)
{
    int sign = 1;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    const auto hours = number(text, 167);
    if (!hours)
        return std::nullopt;
    std::int32_t seconds = *hours * 3600;
    for (const int unit : {60, 1}) {
        if (text.empty() || text.front() != ':')
            break;
        text.remove_prefix(1);
        const auto part = number(text, 59);
        if (!part)
            return std::nullopt;
        seconds += *part * unit;
    }
    // "-10" gives -36000 and "1:30" gives 5400; a minutes or seconds part over 59 fails.
    return sign * seconds;
}

} // namespace

std::optional<PosixTzRule::Transition> PosixTzRule::parseTransition(std::string_view& text)
{
    if (text.empty() || text.front() != ',')
        return std::nullopt;
    text.remove_prefix(1);
    Transition t;
    if (!text.empty() && text.front() == 'M') {
        text.remove_prefix(1);
        const auto month = number(text, 12);
        if (!month || text.empty() || text.front() != '.')
            return std::nullopt;
        text.remove_prefix(1);
        const auto week = number(text, 5);
        if (!week || text.empty() || text.front() != '.')
            return std::nullopt;
        text.remove_prefix(1);
        const auto weekday = number(text, 6);
        // Month 0 and week 0 pass number() but are rejected here. Weekday 0 is Sunday and is
        // allowed.
        if (!weekday || *month < 1 || *week < 1)
            return std::nullopt;
        t.kind = Transition::Kind::MonthWeekDay;
        t.month = *month;
        t.week = *week;
        t.weekday = *weekday;
    } else {
        const bool julian = !text.empty() && text.front() == 'J';
        if (julian)
            text.remove_prefix(1);
        const auto day = number(text, 365);
        // n counts from 0 but Jn counts from 1, so J0 is rejected.
        if (!day || (julian && *day < 1))
            return std::nullopt;
        t.kind = julian ? Transition::Kind::JulianNoLeap : Transition::Kind::ZeroBasedDay;
        t.day = *day;
    }
    if (!text.empty() && text.front() == '/') {
        text.remove_prefix(1);
        const auto time = duration(text);
        if (!time)
            return std::nullopt;
        t.secondsOfDay = *time;
    }
    return t;
}

std::optional<PosixTzRule> PosixTzRule::parse(std::string_view text)
{
    PosixTzRule rule;
    if (!skipName(text))
        return std::nullopt;
    const auto standard = duration(text);
    if (!standard)
        return std::nullopt;
    // The string counts offsets west of UTC, so "-10" becomes +36000 seconds east.
    rule.m_standardOffsetSeconds = -*standard;
    if (text.empty())
        return rule;
    if (!skipName(text))
        return std::nullopt;
    Daylight daylight;
    // Without an explicit daylight offset, daylight time is one hour ahead of standard time:
    // AEST-10AEDT gives 39600.
    daylight.offsetSeconds = rule.m_standardOffsetSeconds + 3600;
    if (!text.empty() && text.front() != ',') {
        const auto offset = duration(text);
        if (!offset)
            return std::nullopt;
        daylight.offsetSeconds = -*offset;
    }
    const auto start = parseTransition(text);
    const auto end = parseTransition(text);
    // Both transitions are required, and nothing may follow the end one.
    if (!start || !end || !text.empty())
        return std::nullopt;
    daylight.start = *start;
    daylight.end = *end;
    rule.m_daylight = daylight;
    return rule;
}

std::int64_t PosixTzRule::Transition::localSecondsIn(std::int64_t year) const
{
    std::int64_t days = 0;
    switch (kind) {
    case Kind::JulianNoLeap:
        // Day 60 is March 1st in every year.
        days = daysFromCivil(year, 1, day) + (isLeapYear(year) && day >= 60 ? 1 : 0);
        break;
    case Kind::ZeroBasedDay:
        // n = 59 lands on March 1 in a common year and on February 29 in a leap year, because the
        // day count carries past January.
        days = daysFromCivil(year, 1, day + 1);
        break;
    case Kind::MonthWeekDay:
        // Parsing limits month to 1..12, week to 1..5 and weekday to 0..6, so this lookup has a
        // value.
        days = daysFromCivil(year, month, *weekdayInMonth(year, month, week, weekday));
        break;
    }
    return days * kSecondsPerDay + secondsOfDay;
}

std::int32_t PosixTzRule::utcOffsetAt(std::int64_t utcSeconds) const
{
    if (!m_daylight)
        return m_standardOffsetSeconds;
    // The transitions of the UTC year, each at the wall time in force before it.
    const std::int64_t year = CalendarTime::atEpochSeconds(utcSeconds).year;
    // Start is converted with the standard offset and end with the daylight one, each being the
    // offset in force just before its transition. For AEST-10AEDT, the start at 02:00 local on
    // October's first Sunday becomes 16:00 UTC on the day before.
    const std::int64_t start = m_daylight->start.localSecondsIn(year) - m_standardOffsetSeconds;
    const std::int64_t end = m_daylight->end.localSecondsIn(year) - m_daylight->offsetSeconds;
    // When end precedes start in the year, as in a southern rule, daylight covers the start of the
    // year up to end and everything from start onwards.
    const bool daylight = start < end ? (utcSeconds >= start && utcSeconds < end)
                                      : (utcSeconds < end || utcSeconds >= start);
    return daylight ? m_daylight->offsetSeconds : m_standardOffsetSeconds;
}

} // namespace vordel::recordertime
