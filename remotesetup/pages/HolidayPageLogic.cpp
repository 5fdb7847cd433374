/*
 * Keeps the holiday list in its own vector, copied from the working copy on load and put back only
 * when UPDATE commits. It also tracks the month the year and month controls show and the month the
 * calendar shows. Every list change rebuilds the calendar's day mask from the rows, so the mask is
 * never edited on its own. Before a write, readyToWrite looks for a row that is not a real date;
 * if one is found, the write stops with NotSent and textFor names that date. The starting month
 * comes from an injectable clock, by default the local system time.
 */
#include "remotesetup/pages/HolidayPageLogic.h"

#include "remotesetup/pages/PageText.h"

#include "common/recordertime/Calendar.h"

#include <algorithm>
#include <ctime>

namespace vordel::remotesetup {
namespace {

constexpr int kLastDay = 31;

CalendarMonth systemMonth()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    localtime_r(&now, &local);
    return CalendarMonth{local.tm_year + 1900, local.tm_mon + 1};
}

bool isDate(const HolidayDate& date)
{
    // The row's own year is used, so 29 February passes only in a leap year.
    return date.month >= 1 && date.month <= 12 && date.day >= 1
        && date.day <= recordertime::daysInMonth(date.year, date.month);
}

// The number a cell text starts with (0 when it starts with none).
int leadingNumber(const std::u16string& text)
{
    int value = 0;
    for (const char16_t c : text) {
        // Stops at the first non-digit, and the cap stops long digit runs from overflowing int:
        // "2025abc" gives 2025, "x12" gives 0.
        if (c < u'0' || c > u'9' || value > 100000)
            break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

HolidayPageLogic::HolidayPageLogic(PageSession& session, std::function<CalendarMonth()> today)
    : MenuPageLogic(session), m_today(today ? std::move(today) : systemMonth)
{
}

void HolidayPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    m_rows = working().holidays();
    m_refusedDate.reset();
    // The controls and the calendar both start at today's month, whatever months the list holds.
    m_shown = m_today();
    m_calendar = m_shown;
    m_mask = maskFromRows();
}

bool HolidayPageLogic::readyToWrite()
{
    // Kept for textFor's message; a list that passes clears it.
    m_refusedDate = firstImpossibleDate();
    if (m_refusedDate)
        setResult(PageResult::NotSent);
    return !m_refusedDate;
}

void HolidayPageLogic::commitWorkingCopy()
{
    working().setHolidays(m_rows);
    MenuPageLogic::commitWorkingCopy();
}

std::u16string HolidayPageLogic::textFor(PageResult result) const
{
    if (result == PageResult::NotSent && m_refusedDate)
        return u"NOT SENT: HOLIDAY " + dateText(*m_refusedDate) + u" IS NOT A DATE";
    return MenuPageLogic::textFor(result);
}

void HolidayPageLogic::yearChanged(int year)
{
    m_shown.year = year;
    // A year below 1900 is stored for the edit but neither moves the calendar nor counts as a
    // change.
    if (year < kFirstYear)
        return;
    // From 1900 on the calendar follows the year, so that a day clicked on
    // it is a day of the year the new holiday gets.
    showCalendarMonth();
    userChanged();
}

void HolidayPageLogic::monthChosen(int month)
{
    m_shown.month = month;
    if (m_shown.year >= kFirstYear)
        showCalendarMonth();
    // The mask depends on the calendar's month, so it is rebuilt even when that month did not
    // move.
    m_mask = maskFromRows();
    userChanged();
}

void HolidayPageLogic::showCalendarMonth()
{
    // A month outside 1..12 leaves the calendar on its previous month.
    if (m_shown.month >= 1 && m_shown.month <= 12)
        m_calendar = m_shown;
}

std::uint32_t HolidayPageLogic::calendarClicked(std::uint32_t calendarMask)
{
    userChanged();
    const int days = recordertime::daysInMonth(m_calendar.year, m_calendar.month);
    // Only the first day whose bit differs from m_mask is handled. Example: m_mask 1 and a click
    // marking day 5 adds day 5 of the calendar's month and year.
    for (int day = 1; day <= kLastDay; ++day) {
        const std::uint32_t bit = 1u << day;
        if ((calendarMask & bit) == (m_mask & bit))
            continue;
        if ((calendarMask & bit) != 0) {
            // The old mask goes back, so the calendar drops the mark, when the list is full or the
            // day is past the month's end (31 in April). userChanged has already run.
            if (m_rows.size() >= kMaxRows || day > days)
                return m_mask;  // the click is undone
            m_rows.push_back(HolidayDate{static_cast<std::uint16_t>(m_calendar.year),
                                         static_cast<std::uint8_t>(m_calendar.month),
                                         static_cast<std::uint8_t>(day)});
        } else {
            // Matches month and day in any year, the same test maskFromRows uses.
            const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const HolidayDate& date) {
                return date.month == m_calendar.month && date.day == day;
            });
            if (found != m_rows.end())
                m_rows.erase(found);
        }
        break;
    }
    m_mask = maskFromRows();
    return m_mask;
}

void HolidayPageLogic::deleteRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return;
    m_rows.erase(m_rows.begin() + row);
    m_mask = maskFromRows();
    userChanged();
}

void HolidayPageLogic::deleteAll()
{
    m_rows.clear();
    m_mask = maskFromRows();
    userChanged();
}

void HolidayPageLogic::reorder(std::vector<HolidayDate> rows)
{
    // A list of another size is ignored. The mask needs no rebuild because a reorder keeps the
    // same rows.
    if (rows.size() == m_rows.size())
        m_rows = std::move(rows);
}

std::optional<HolidayDate> HolidayPageLogic::firstImpossibleDate() const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [](const HolidayDate& d) { return !isDate(d); });
    return found == m_rows.end() ? std::nullopt : std::optional<HolidayDate>(*found);
}

std::uint32_t HolidayPageLogic::maskFromRows() const
{
    // A day stays marked while any holiday of the list falls on it.
    std::uint32_t mask = 1;
    for (const HolidayDate& date : m_rows)
        if (date.month == m_calendar.month && date.day >= 1 && date.day <= kLastDay)
            mask |= 1u << date.day;
    return mask;
}

std::u16string HolidayPageLogic::dateText(const HolidayDate& date)
{
    return pagetext::decimal(date.month, 2) + u"/" + pagetext::decimal(date.day, 2) + u"/" + pagetext::decimal(date.year);
}

std::vector<std::u16string> HolidayPageLogic::cellsOf(const HolidayDate& date)
{
    return {u"", pagetext::decimal(date.month, 2), pagetext::decimal(date.day, 2), pagetext::decimal(date.year)};
}

HolidayDate HolidayPageLogic::fromCells(const std::vector<std::u16string>& cells)
{
    // A missing cell reads as 0. Cell 0 is the blank column, then month, day and year; numbers
    // wider than a field are cut by the casts.
    const auto at = [&](std::size_t i) { return i < cells.size() ? leadingNumber(cells[i]) : 0; };
    return HolidayDate{static_cast<std::uint16_t>(at(3)), static_cast<std::uint8_t>(at(1)),
                       static_cast<std::uint8_t>(at(2))};
}

} // namespace vordel::remotesetup
