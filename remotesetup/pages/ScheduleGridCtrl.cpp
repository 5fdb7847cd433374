/*
 * Draws the schedule grid, keeps one colour per day and hour, and maps mouse positions to grid
 * cells and cells to rectangles. Left-button press, move and release go through ScheduleSelection;
 * while the button is down the selected block is shaded and framed, and on release the grid
 * repaints without it and emits blockReleased. The page sets cell colours through setCellColour,
 * which repaints only that cell.
 */
#include "remotesetup/pages/ScheduleGridCtrl.h"

#include <QMouseEvent>
#include <QPainter>

namespace vordel::remotesetup {
namespace {

const QColor kHeaderFill(212, 208, 200);
const QColor kHeaderText(0, 0, 0);
const QColor kGridLine(128, 128, 128);
const QColor kSelectionFrame(0, 0, 0);
const QColor kSelectionShade(0, 0, 0, 70);

std::size_t slot(int day, int hour)
{
    // Row-major by day: Monday (day 1) hour 5 is slot 1 * 24 + 5 = 29.
    return static_cast<std::size_t>(day * ScheduleGridCtrl::kHours + hour);
}

} // namespace

ScheduleGridCtrl::ScheduleGridCtrl(QWidget* parent) : QWidget(parent)
{
    // 60 + 24 * 23 = 612 wide, 8 * 26 = 208 high.
    setFixedSize(kSize);
    // Every hour cell is white until the page sets its colour.
    m_colours.fill(QColor(Qt::white));
}

void ScheduleGridCtrl::setCellColour(int day, int hour, const QColor& colour)
{
    // A day or hour outside the grid is ignored.
    if (day < 0 || day >= kDays || hour < 0 || hour >= kHours)
        return;
    m_colours[slot(day, hour)] = colour;
    // Grid cells are one past the header row and column, and only that cell's rectangle is
    // repainted.
    update(cellRect({day + 1, hour + 1}));
}

QColor ScheduleGridCtrl::cellColour(int day, int hour) const
{
    // Outside the grid the result is a default-constructed, invalid QColor.
    if (day < 0 || day >= kDays || hour < 0 || hour >= kHours)
        return {};
    return m_colours[slot(day, hour)];
}

QString ScheduleGridCtrl::headerText(int row, int column)
{
    static const char* const kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    if (row == 0 && column == 0)
        return QStringLiteral("ALL");
    if (column == 0 && row >= 1 && row <= kDays)
        return QString::fromLatin1(kDayNames[row - 1]);
    // Column 1 shows "00" and column 24 shows "23", zero-padded to two digits.
    if (row == 0 && column >= 1 && column <= kHours)
        return QStringLiteral("%1").arg(column - 1, 2, 10, QLatin1Char('0'));
    return {};
}

ScheduleGridCell ScheduleGridCtrl::cellAt(const QPoint& point) const
{
    // Negative coordinates are mapped to -1 first, because integer division rounds toward zero and
    // y = -10 would otherwise land in row 0; points past the grid give rows or columns beyond its
    // last.
    const int row = point.y() < 0 ? -1 : point.y() / kRowHeight;
    int column = -1;
    if (point.x() >= 0)
        column = point.x() < kHeaderWidth ? 0 : 1 + (point.x() - kHeaderWidth) / kHourWidth;
    return {row, column};
}

QRect ScheduleGridCtrl::cellRect(ScheduleGridCell cell) const
{
    // Column 0 is the 60-pixel header; the hour columns start right after it.
    const int left = cell.column == 0 ? 0 : kHeaderWidth + (cell.column - 1) * kHourWidth;
    const int width = cell.column == 0 ? kHeaderWidth : kHourWidth;
    return {left, cell.row * kRowHeight, width, kRowHeight};
}

void ScheduleGridCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press outside the grid leaves the selection without an anchor, so later drags and the
    // release do nothing.
    m_selection.press(cellAt(event->position().toPoint()));
    update();
}

void ScheduleGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // Moves count only while the left button is held.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_selection.drag(cellAt(event->position().toPoint()));
    update();
}

void ScheduleGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release point is dragged to first, so the block ends where the button came up.
    m_selection.drag(cellAt(event->position().toPoint()));
    // release clears the anchor, so the repaint that follows shows no selection.
    const std::optional<ScheduleBlock> block = m_selection.release();
    update();
    // A release with no block, after a press outside the grid, emits nothing.
    if (block)
        emit blockReleased(*block);
}

void ScheduleGridCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const std::optional<ScheduleBlock> selected = m_selection.block();
    for (int row = 0; row < ScheduleSelection::kRows; ++row) {
        for (int column = 0; column < ScheduleSelection::kColumns; ++column) {
            const QRect cell = cellRect({row, column});
            if (row == 0 || column == 0) {
                painter.fillRect(cell, kHeaderFill);
                painter.setPen(kHeaderText);
                painter.drawText(cell, Qt::AlignCenter, headerText(row, column));
            } else {
                // Hour cells sit one row and one column past the headers.
                painter.fillRect(cell, m_colours[slot(row - 1, column - 1)]);
                if (selected && selected->contains(static_cast<std::size_t>(row - 1),
                                                   static_cast<std::size_t>(column - 1)))
                    painter.fillRect(cell, kSelectionShade);
            }
            painter.setPen(kGridLine);
            // Each cell draws only its right and bottom edges; neighbours supply the rest.
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }
    if (selected) {
        const QRect first = cellRect({static_cast<int>(selected->firstDay) + 1, static_cast<int>(selected->firstHour) + 1});
        const QRect last = cellRect({static_cast<int>(selected->lastDay) + 1, static_cast<int>(selected->lastHour) + 1});
        painter.setPen(QPen(kSelectionFrame, 2));
        // The union of the block's first and last cells is inset by 1 pixel so the 2-pixel frame
        // stays inside the block.
        painter.drawRect(first.united(last).adjusted(1, 1, -1, -1));
    }
}

} // namespace vordel::remotesetup
