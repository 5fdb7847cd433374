#pragma once

#include <cstddef>
#include <optional>

namespace vordel::remotesetup {

// A cell of the schedule grid: row 0 and column 0 are the headers ("ALL" in
// the corner, the days in rows 1..7, the hours in columns 1..24).
struct ScheduleGridCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const ScheduleGridCell&, const ScheduleGridCell&) = default;
};

// A block of hours: days first..last (0 Sunday) by hours first..last.
struct ScheduleBlock {
    std::size_t firstDay = 0;
    std::size_t lastDay = 0;
    std::size_t firstHour = 0;
    std::size_t lastHour = 0;
    bool contains(std::size_t day, std::size_t hour) const
    {
        return day >= firstDay && day <= lastDay && hour >= firstHour && hour <= lastHour;
    }
    friend bool operator==(const ScheduleBlock&, const ScheduleBlock&) = default;
};

// The grid's block selection with the mouse, as a grid with fixed headers
// selects: a press on an hour cell and a drag select the rectangle between
// the two cells; a press on a day's header selects whole days, on an hour's
// header whole hours, on the corner every hour of the week.
class ScheduleSelection {
public:
    static constexpr int kRows = 8;      // header row and 7 days
    static constexpr int kColumns = 25;  // header column and 24 hours

    // The left button went down on `cell`; a press outside the grid selects nothing.
    void press(ScheduleGridCell cell);
    // The pointer moved to `cell` with the button down (kept inside the grid).
    void drag(ScheduleGridCell cell);
    // The button came up: the block to paint (none when the press was
    // outside the grid), and the selection is cleared.
    std::optional<ScheduleBlock> release();

    // The block selected now; none while nothing is pressed.
    std::optional<ScheduleBlock> block() const;

private:
    static ScheduleGridCell clamped(ScheduleGridCell cell);

    std::optional<ScheduleGridCell> m_anchor;
    ScheduleGridCell m_current;
};

} // namespace vordel::remotesetup
