#pragma once

#include "platform/embedding/QtEmbeddedControl.h"
#include "wall/core/CellMonitor.h"
#include "wall/core/WallPlan.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <string>

class QGraphicsProxyWidget;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;

namespace vordel::wall {

// One cell of the wall: a viewer control made by class identifier through
// the embedding runtime, shown scaled in the wall's scene under a caption
// bar with the site and what the viewer is doing. A cell whose recorder is
// lost is veiled and says so; the viewer itself reconnects. The control's
// close request closes only this cell.
class WallCell final : public QObject, public platform::embedding::ControlSite {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 24;
    static constexpr int kMargin = 4;

    WallCell(QGraphicsScene& scene, WallSite site);
    ~WallCell() override;  // the control goes first, with its view and session

    // Creates the control, embeds it and, as the launcher's host does, hands
    // it the site's four connection properties and SetAddr, then sends the
    // connect command. A site whose port is unusable opens unconnected.
    // False (the cell shows why) when the control cannot be made.
    bool open(const platform::embedding::ControlRegistry& registry, const std::string& classId,
              std::string* error = nullptr);
    // Lays the cell over `area` of the scene; hidden cells keep their control running.
    void place(const QRectF& area);
    void setShown(bool shown);
    // Reads the viewer's connection state and updates what the cell shows.
    void poll();

    const WallSite& site() const { return m_site; }
    CellState state() const { return m_monitor.state(); }
    const QRectF& area() const { return m_area; }
    // The control's window (embedded in the scene); null once closed.
    QWidget* controlWidget() const;
    // The viewer's view inside the control; null when there is none.
    QWidget* view() const;
    // Frames the viewer handed to its display since its last connect.
    qulonglong framesShown() const;
    // Where the control's picture sits in the scene.
    QRectF controlRect() const;
    // Where the viewer's video display sits in the scene; empty when there is none.
    QRectF videoRect() const;
    // A point of the control's window in scene coordinates.
    QPointF toScene(const QPoint& inControl) const;

    // ControlSite: the viewer asked to be closed; the cell closes it afterwards.
    void closeRequested() override;

signals:
    void stateChanged();

private:
    void handOver();
    void closeControl();
    void show(CellState state);

    QGraphicsScene& m_scene;
    WallSite m_site;
    std::unique_ptr<platform::embedding::EmbeddedControl> m_control;
    QPointer<QGraphicsProxyWidget> m_proxy;  // goes with the control's window
    std::unique_ptr<QGraphicsRectItem> m_frame;    // background and border, behind the viewer
    std::unique_ptr<QGraphicsRectItem> m_overlay;  // holds the caption bar and the veil, above it
    QGraphicsRectItem* m_captionBar = nullptr;
    QGraphicsSimpleTextItem* m_caption = nullptr;
    QGraphicsSimpleTextItem* m_stateText = nullptr;
    QGraphicsRectItem* m_veil = nullptr;
    QGraphicsSimpleTextItem* m_veilText = nullptr;
    CellMonitor m_monitor;
    QRectF m_area;
    QRectF m_controlRect;  // where the viewer was last placed
    bool m_shown = true;
};

} // namespace vordel::wall
