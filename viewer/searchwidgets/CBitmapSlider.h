#pragma once

#include "viewer/searchwidgets/SliderMath.h"

#include <QImage>
#include <QWidget>

namespace viewer {

// Horizontal slider drawn from skin pictures: a channel (track), an optional
// channel-left picture drawn left of the thumb, and a colour-keyed thumb (the
// top-left pixel's colour is transparent) with an optional picture while dragged.
//
// Notifications stand for messages posted to the parent: sliderMoving()
// (UM_SLIDER_MOVING) while a drag changes the position, sliderMoved()
// (UM_SLIDER_MOVED) on release and after each keyboard step. They are posted:
// emitted from the event loop after the handler returns, carrying the control
// id and the position at the time of posting, whatever the connection type.
// Enable and disable the control with QWidget::setEnabled.
class CBitmapSlider : public QWidget {
    Q_OBJECT

public:
    explicit CBitmapSlider(int controlId = 0, QWidget* parent = nullptr);

    int controlId() const { return m_controlId; }

    // Sets the track pictures; the control is resized to the channel (position kept).
    // channelLeft may be null.
    void setChannel(const QImage& channel, const QImage& channelLeft = QImage());
    // Sets the thumb pictures; activeThumb may be null.
    void setThumb(const QImage& thumb, const QImage& activeThumb = QImage());

    void setRange(int min, int max);  // pos is not changed
    void setPos(int pos);             // clamped to [min, max]; repaints
    void setPage(int page);
    void showFocusRectangle(bool on);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int pos() const { return m_pos; }
    int page() const { return m_page; }
    bool isDragging() const { return m_dragging; }
    int thumbWidth() const { return m_thumb.width(); }

    // Pixel of the thumb's centre for pos / position for a thumb centre at x.
    int posToPixel(int pos) const;
    int pixelToPos(int x) const;

    // Renders the current state as shown on the screen.
    QImage render() const;

signals:
    void sliderMoving(int id, int pos);  // UM_SLIDER_MOVING
    void sliderMoved(int id, int pos);   // UM_SLIDER_MOVED

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    slider::Geometry sliderGeometry() const;
    void moveTo(int x);
    void postMoving();
    void postMoved();
    void drawInto(QImage& target) const;

    int m_controlId = 0;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_page = 20;
    QImage m_channel;
    QImage m_channelLeft;
    QImage m_thumb;        // colour key applied (ARGB)
    QImage m_activeThumb;  // colour key applied (ARGB)
    bool m_dragging = false;
    int m_grabOffset = 0;
    bool m_showFocusRect = true;
    mutable QImage m_offscreen;
};

} // namespace viewer
