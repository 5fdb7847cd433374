#pragma once

#include "remotesetup/pages/ScheduleSelection.h"

#include <QColor>
#include <QWidget>

#include <array>

namespace vordel::remotesetup {

// The record schedule page's grid: 8 rows by 25 columns, the corner "ALL",
// the days "SUN".."SAT" down the first column, the hours "00".."23" along
// the first row, each hour cell in its own colour. The operator selects a
// block with the mouse (a press on a header selects whole days or hours);
// when the button comes up the grid clears the selection and hands the block
// to its page (blockReleased), which paints it. Cells are never typed into.
class ScheduleGridCtrl final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;
    static constexpr int kHeaderWidth = 60;
    static constexpr int kHourWidth = 23;
    static constexpr int kDays = ScheduleSelection::kRows - 1;
    static constexpr int kHours = ScheduleSelection::kColumns - 1;
    static constexpr QSize kSize{kHeaderWidth + kHours * kHourWidth, ScheduleSelection::kRows * kRowHeight};

    explicit ScheduleGridCtrl(QWidget* parent = nullptr);

    void setCellColour(int day, int hour, const QColor& colour);
    QColor cellColour(int day, int hour) const;
    // The text of a header cell (row 0 or column 0).
    static QString headerText(int row, int column);

    // Grid cell under a point of the widget (may lie outside the grid).
    ScheduleGridCell cellAt(const QPoint& point) const;
    // Where a grid cell is drawn.
    QRect cellRect(ScheduleGridCell cell) const;
    // The block selected while the button is down.
    std::optional<ScheduleBlock> selectedBlock() const { return m_selection.block(); }

signals:
    // The left button came up after a press on the grid: paint `block`.
    void blockReleased(const vordel::remotesetup::ScheduleBlock& block);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<QColor, kDays * kHours> m_colours;
    ScheduleSelection m_selection;
};

} // namespace vordel::remotesetup
