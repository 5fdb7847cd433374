/*
 * Hosts one WallCell per plan site in a single graphics scene that is kept the size of the
 * viewport. Each cell sits in its grid rectangle, or one cell shown alone covers the whole
 * viewport. Layout is redone on construction, after viewers open, on every resize and on each
 * alone toggle. A timer polls every cell each kPollMs. A double-click on a shown cell toggles its
 * alone view, and F11 toggles full screen from anywhere in the application.
 */
#include "wall/ui/WallWindow.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShortcut>

#include <algorithm>

namespace vordel::wall {
namespace {

const QColor kWallBackground(18, 20, 22);
// Until a viewer is open the wall plans with the viewer's usual size.
constexpr QSize kViewerSize(876, 660);

// Width and height come from the Rect's own width() and height(), so its notion of right and
// bottom edges decides the size.
QRectF toQRectF(const platform::Rect& rect)
{
    return QRectF(rect.left, rect.top, rect.width(), rect.height());
}

} // namespace

WallWindow::WallWindow(WallPlan plan, QWidget* parent) : QGraphicsView(parent), m_plan(std::move(plan))
{
    setObjectName(QStringLiteral("VideoWall"));
    setWindowTitle(QStringLiteral("VIDEO WALL"));
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(kWallBackground);
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);

    for (const WallSite& site : m_plan.sites)
        m_cells.push_back(std::make_unique<WallCell>(*m_scene, site));
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // As an application shortcut, F11 works even when focus sits inside an embedded viewer
    // control.
    fullScreen->setContext(Qt::ApplicationShortcut);
    connect(fullScreen, &QShortcut::activated, this, &WallWindow::toggleFullScreen);

    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &WallWindow::pollCells);
    m_poll.start();
    // Lays out at once with the viewport's current size; resizeEvent redoes it once the window
    // gets its real size.
    relayout();
}

WallWindow::~WallWindow()
{
    // The timer stops first so that no poll reaches a cell being destroyed. The cells, and their
    // controls, are then deleted while the scene still exists.
    m_poll.stop();
    m_cells.clear();
}

std::vector<std::string> WallWindow::openCells(const platform::embedding::ControlRegistry& registry,
                                               const std::string& classId)
{
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        std::string error;
        if (!m_cells[i]->open(registry, classId, &error))
            problems.push_back("cell " + std::to_string(i + 1) + ": " + error);
    }
    relayout();
    return problems;
}

void WallWindow::toggleAlone(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size())
        return;
    // With m_alone at 2, toggleAlone(2) returns to the grid (-1), while toggleAlone(3) shows cell
    // 3 alone.
    m_alone = m_alone == index ? -1 : index;
    relayout();
}

void WallWindow::toggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

int WallWindow::cellAt(const QPoint& point) const
{
    const QPointF scenePoint = mapToScene(point);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // Hidden cells keep their last area, so they are skipped; otherwise a click on the alone
        // view could hit a hidden cell lying under it.
        const bool shown = m_alone < 0 || static_cast<std::size_t>(m_alone) == i;
        if (shown && m_cells[i]->area().contains(scenePoint))
            return static_cast<int>(i);
    }
    return -1;
}

QSize WallWindow::preferredSize(const QSize& available) const
{
    // The grid is sized from the first cell whose control exists. Before any viewer opens, the
    // usual viewer size is used instead.
    QSize viewer = kViewerSize;
    for (const auto& cell : m_cells) {
        if (const QWidget* control = cell->controlWidget()) {
            viewer = control->size();
            break;
        }
    }
    const QSize cell(viewer.width() + 2 * WallCell::kMargin,
                     viewer.height() + WallCell::kCaptionHeight + 2 * WallCell::kMargin);
    const QSize full(cell.width() * m_plan.grid.columns, cell.height() * m_plan.grid.rows);
    // The result never exceeds the full size and keeps its aspect ratio. For example, a full size
    // of 2000x1000 in an available 1000x1000 gives 1000x500.
    return full.scaled(full.boundedTo(available), Qt::KeepAspectRatio);
}

void WallWindow::pollCells()
{
    for (const auto& cell : m_cells)
        cell->poll();
}

void WallWindow::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    relayout();
}

void WallWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The wall takes the double-click; the viewer has seen the first click already.
    const int index = cellAt(event->position().toPoint());
    if (index >= 0) {
        toggleAlone(index);
        event->accept();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void WallWindow::relayout()
{
    const QSize size = viewport()->size();
    // The scene rect equals the viewport, and with top-left alignment and no scroll bars, scene
    // coordinates are viewport pixels.
    m_scene->setSceneRect(0, 0, size.width(), size.height());
    const platform::Rect whole{0, 0, size.width(), size.height()};
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        WallCell& cell = *m_cells[i];
        const auto index = static_cast<int>(i);
        if (m_alone >= 0) {
            // A hidden cell is not placed again; it keeps its previous area.
            cell.setShown(index == m_alone);
            if (index == m_alone)
                cell.place(toQRectF(whole));
        } else {
            cell.setShown(true);
            cell.place(toQRectF(cellRect(m_plan.grid, whole, index)));
        }
    }
}

} // namespace vordel::wall
