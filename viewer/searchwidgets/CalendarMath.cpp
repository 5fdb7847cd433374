/*
 * Date arithmetic and pixel hit-testing for the month calendar. A click point becomes a cell
 * through layoutFor and cellAt, and a cell becomes a day of the shown month through dayOfCell.
 * dayOfCell rests on weekdayOfFirst, which rests on daysSinceYearOne.
 */
#include "viewer/searchwidgets/CalendarMath.h"

namespace viewer::calendar {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

long long daysSinceYearOne(int year, int month, int day)
{
    const long long before = year - 1LL;
    // These are the whole years before `year` plus their leap days. For 2000-01-01, before = 1999
    // gives 729635 + 499 - 19 + 4 = 730119.
    long long days = before * 365 + before / 4 - before / 100 + before / 400;
    for (int m = 1; m < month; ++m) {
        days += daysInMonth(year, m);
    }
    return days + day - 1;
}

int weekdayOfFirst(int year, int month)
{
    // 1 January of year 1 was a Monday.
    const long long weekday = (daysSinceYearOne(year, month, 1) + 1) % 7;
    // The % keeps the sign of a negative count (dates before year 1), so the result is moved into
    // 0-6. For January 2000, 730119 + 1 = 730120 leaves 6, a Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

Layout layoutFor(int w, int h)
{
    Layout layout;
    // The top row is made of squares h/7 high, and the band from h/7 to 2*h/7 belongs to no
    // region. For 175 x 195 the square is 27, the grid runs from 54 to 195, and cells are 25 x 23.
    const int square = h / 7;
    layout.previous = {0, 0, square, square};
    layout.next = {w - square, 0, w, square};
    layout.title = {square, 0, w - square, square};
    layout.grid = {0, 2 * square, w, h};
    layout.cellWidth = layout.grid.width() / kColumns;
    layout.cellHeight = layout.grid.height() / kRows;
    return layout;
}

platform::Rect cellRect(const Layout& layout, int cell)
{
    const int left = layout.grid.left + (cell % kColumns) * layout.cellWidth;
    const int top = layout.grid.top + (cell / kColumns) * layout.cellHeight;
    return {left, top, left + layout.cellWidth, top + layout.cellHeight};
}

int cellAt(const Layout& layout, int x, int y)
{
    if (layout.cellWidth <= 0 || layout.cellHeight <= 0 || !layout.grid.contains(x, y)) {
        return -1;
    }
    const int column = (x - layout.grid.left) / layout.cellWidth;
    const int row = (y - layout.grid.top) / layout.cellHeight;
    if (column >= kColumns || row >= kRows) {
        return -1;  // the few pixels right of / below the last whole cell
    }
    return row * kColumns + column;
}

int dayOfCell(int year, int month, int cell)
{
    if (cell < 0 || cell >= kCells) {
        return 0;
    }
    // Cell 0 is the Sunday of the first row. January 2000 starts on weekday 6, so cell 6 is day 1
    // and cell 36 is day 31. Cell 37 works out to 32, so it gives 0.
    const int day = cell - weekdayOfFirst(year, month) + 1;
    return day >= 1 && day <= daysInMonth(year, month) ? day : 0;
}

} // namespace viewer::calendar
