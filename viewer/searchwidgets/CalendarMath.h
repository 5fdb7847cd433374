#pragma once

#include "platform/Geometry.h"

// Qt-free date arithmetic and hit-testing of the month calendar control.
namespace viewer::calendar {

inline constexpr int kColumns = 7;
inline constexpr int kRows = 6;
inline constexpr int kCells = kColumns * kRows;

// True for a Gregorian leap year (divisible by 4 and not by 100, or by 400).
bool isLeapYear(int year);

// Number of days of month 1-12 of year; 0 for a month outside 1-12.
int daysInMonth(int year, int month);

// Days from 1 January of year 1 (proleptic Gregorian) to the given date.
long long daysSinceYearOne(int year, int month, int day);

// Weekday (0 Sunday .. 6 Saturday) of the first day of month 1-12 of year.
int weekdayOfFirst(int year, int month);

// The control's regions for a client area of width w and height h.
struct Layout {
    platform::Rect previous;  // previous-month square, h/7 wide and high, top left
    platform::Rect next;      // next-month square, h/7 wide and high, top right
    platform::Rect title;     // between the two squares in the top row
    platform::Rect grid;      // from 2*h/7 to the bottom, full width
    int cellWidth = 0;        // grid width / 7
    int cellHeight = 0;       // grid height / 6
};

// Computes the regions for a client area of width w and height h.
Layout layoutFor(int w, int h);

// Rectangle of cell 0-41 (row by row).
platform::Rect cellRect(const Layout& layout, int cell);

// Cell 0-41 under point (x, y), or -1 outside the 7 x 6 grid.
int cellAt(const Layout& layout, int x, int y);

// Day of the month (1-31) shown in cell 0-41, or 0 when the cell is empty.
int dayOfCell(int year, int month, int cell);

} // namespace viewer::calendar
