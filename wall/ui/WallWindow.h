#pragma once

#include "platform/embedding/ControlRegistry.h"
#include "wall/core/WallPlan.h"
#include "wall/ui/WallCell.h"

#include <QGraphicsView>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QGraphicsScene;

namespace vordel::wall {

// The wall: one window with a cell per site, laid out in the plan's grid and
// scaled to the window. A double-click on a cell shows it alone, a second one
// brings the grid back; F11 switches full screen. Every cell's viewer keeps
// running while it is not shown.
class WallWindow final : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kPollMs = 250;

    WallWindow(WallPlan plan, QWidget* parent = nullptr);
    ~WallWindow() override;  // the cells and their controls go before the scene

    // Opens every cell's viewer (class `classId`); returns one line per cell that failed.
    std::vector<std::string> openCells(const platform::embedding::ControlRegistry& registry,
                                       const std::string& classId);

    std::size_t cellCount() const { return m_cells.size(); }
    WallCell& cell(std::size_t index) { return *m_cells.at(index); }
    const WallPlan& plan() const { return m_plan; }
    // The cell shown alone, or -1 for the grid.
    int aloneCell() const { return m_alone; }
    // Shows cell `index` alone, or the grid when it is shown alone already.
    void toggleAlone(int index);
    void toggleFullScreen();
    // The cell under `point` (viewport coordinates), -1 for none.
    int cellAt(const QPoint& point) const;
    // A window size that shows the grid's viewers as large as fits `available`, at most full size.
    QSize preferredSize(const QSize& available) const;
    // Looks at every cell now (the window does so every kPollMs).
    void pollCells();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void relayout();

    WallPlan m_plan;
    QGraphicsScene* m_scene = nullptr;
    std::vector<std::unique_ptr<WallCell>> m_cells;
    int m_alone = -1;
    QTimer m_poll;
};

} // namespace vordel::wall
