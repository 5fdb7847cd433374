#pragma once

#include "remotesetup/pages/MenuPageLogic.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vordel::remotesetup {

// Caption numbers of the record holiday page.
namespace holidayCaption {
inline constexpr std::uint16_t kDelete = 308;     // "DEL"
inline constexpr std::uint16_t kDeleteAll = 309;  // "DEL ALL"
} // namespace holidayCaption

// A calendar month: year and month 1..12.
struct CalendarMonth {
    int year = 0;
    int month = 0;
    friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// The record holiday page without its widgets: the list of holidays (at
// most 100, in the list's order), the month the calendar shows and its
// marked days, the operator's calendar clicks, DEL, DEL ALL and UPDATE.
//
// The calendar marks a day of the shown month while the list holds a
// holiday on that month and day, whatever its year. Every action is the
// operator's change. UPDATE writes the list in its current order; a list
// that holds a date the calendar has not got (the recorder's table may hold
// 29 February of a common year, or month 13) is refused before anything is
// sent, naming the date.
class HolidayPageLogic final : public MenuPageLogic<HolidayPageData, &CWork::readHoliday, &CWork::writeHoliday> {
public:
    static constexpr std::size_t kMaxRows = HolidayPageData::kEntries;
    static constexpr int kFirstYear = 1900;  // the year spin's range
    static constexpr int kLastYear = 30000;

    // `today` gives the PC's current month (default: the system clock).
    explicit HolidayPageLogic(PageSession& session, std::function<CalendarMonth()> today = {});

    const std::vector<HolidayDate>& rows() const { return m_rows; }
    // The year and month the year edit and month list show.
    CalendarMonth shown() const { return m_shown; }
    // The month the calendar shows (it does not follow a year below 1900).
    CalendarMonth calendarMonth() const { return m_calendar; }
    // Marked days of the calendar's month: bit d for day d, bit 0 always set.
    std::uint32_t mask() const { return m_mask; }

    // The year spin: a year from 1900 on shows that year's month on the calendar.
    void yearChanged(int year);
    // The month list (1 = "Jan").
    void monthChosen(int month);
    // A click on the calendar toggled a day in `calendarMask`: a newly marked
    // day adds a holiday of the shown month (refused while the list is full),
    // a newly unmarked day deletes the first holiday on that month and day.
    // Returns the mask the calendar must show.
    std::uint32_t calendarClicked(std::uint32_t calendarMask);
    // DEL with the list's selected row (-1: none).
    void deleteRow(int row);
    // DEL ALL.
    void deleteAll();
    // The list's rows after a header click sorted them.
    void reorder(std::vector<HolidayDate> rows);

    // The first holiday of the list that is not a calendar date.
    std::optional<HolidayDate> firstImpossibleDate() const;
    // "02/29/2025": month, day and year as the list shows them.
    static std::u16string dateText(const HolidayDate& date);
    // The list's cells of a holiday: "", "%02d" month, "%02d" day, "%d" year.
    static std::vector<std::u16string> cellsOf(const HolidayDate& date);
    // A row back from the list's cells (the numbers of its texts).
    static HolidayDate fromCells(const std::vector<std::u16string>& cells);

protected:
    void loadWorkingCopy() override;
    bool readyToWrite() override;
    void commitWorkingCopy() override;
    std::u16string textFor(PageResult result) const override;

private:
    void showCalendarMonth();
    std::uint32_t maskFromRows() const;

    std::function<CalendarMonth()> m_today;
    std::vector<HolidayDate> m_rows;
    CalendarMonth m_shown;
    CalendarMonth m_calendar;
    std::uint32_t m_mask = 1;
    std::optional<HolidayDate> m_refusedDate;
};

} // namespace vordel::remotesetup
