#include "remotesetup/pages/ScheduleSelection.h"

#include <algorithm>

namespace vordel::remotesetup {
namespace {

// A span of header positions a..b (1-based, 0 = the header) as 0-based
// items; a press on the header takes the whole span.
void span(int a, int b, int count, std::size_t& first, std::size_t& last)
{
    if (a == 0) {
        first = 0;
        last = static_cast<std::size_t>(count - 1);
        return;
    }
    const int low = std::max(1, std::min(a, b));
    const int high = std::max(a, b);
    first = static_cast<std::size_t>(low - 1);
    last = static_cast<std::size_t>(std::max(low, high) - 1);
}

} // namespace

void ScheduleSelection::press(ScheduleGridCell cell)
{
    const bool inside = cell.row >= 0 && cell.row < kRows && cell.column >= 0 && cell.column < kColumns;
    m_anchor = inside ? std::optional<ScheduleGridCell>(cell) : std::nullopt;
    m_current = cell;
}

void ScheduleSelection::drag(ScheduleGridCell cell)
{
    if (m_anchor)
        m_current = clamped(cell);
}

std::optional<ScheduleBlock> ScheduleSelection::release()
{
    const std::optional<ScheduleBlock> painted = block();
    m_anchor.reset();
    return painted;
}

std::optional<ScheduleBlock> ScheduleSelection::block() const
{
    if (!m_anchor)
        return std::nullopt;
    // A header in the press's row or column spans every day or every hour.
    ScheduleBlock b;
    span(m_anchor->row, m_current.row, kRows - 1, b.firstDay, b.lastDay);
    span(m_anchor->column, m_current.column, kColumns - 1, b.firstHour, b.lastHour);
    return b;
}

ScheduleGridCell ScheduleSelection::clamped(ScheduleGridCell cell)
{
    return {std::clamp(cell.row, 0, kRows - 1), std::clamp(cell.column, 0, kColumns - 1)};
}

} // namespace vordel::remotesetup
