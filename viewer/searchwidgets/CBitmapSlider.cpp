/*
 * Implements a slider drawn from skin pictures. drawInto paints the track, the left-hand picture
 * and the thumb, and both paintEvent and render use it. Positions map to pixels through
 * slider::posToPixel over a geometry made of the track width, the thumb width and the range. Mouse
 * presses and moves go through moveTo, which turns a thumb centre back into a position, while keys
 * step the position with setPos. Changes are reported by queued invocations, so the signals fire
 * after the current handler returns and carry the id and position captured when queueing.
 */
#include "viewer/searchwidgets/CBitmapSlider.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace viewer {

namespace {

// A copy of picture whose pixels of the top-left pixel's colour are transparent.
QImage colourKeyed(const QImage& picture)
{
    if (picture.isNull()) {
        return {};
    }
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is forced on both sides of the comparison, so a match ignores the source
    // alpha; matching pixels become fully transparent.
    const QRgb key = keyed.pixel(0, 0) | 0xff000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] | 0xff000000u) == key) {
                line[x] = 0;
            }
        }
    }
    return keyed;
}

// These keys are the ones keyPressEvent handles and event() claims from shortcuts, so the two
// lists stay in step.
bool isSliderKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

CBitmapSlider::CBitmapSlider(int controlId, QWidget* parent) : QWidget(parent), m_controlId(controlId)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CBitmapSlider::setChannel(const QImage& channel, const QImage& channelLeft)
{
    m_channel = channel;
    m_channelLeft = channelLeft;
    // A null channel leaves the size alone, and the widget is marked opaque only when it has a
    // channel, because paintEvent draws nothing otherwise.
    if (!m_channel.isNull()) {
        resize(m_channel.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    update();
}

void CBitmapSlider::setThumb(const QImage& thumb, const QImage& activeThumb)
{
    m_thumb = colourKeyed(thumb);
    m_activeThumb = colourKeyed(activeThumb);
    update();
}

void CBitmapSlider::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
    update();
}

void CBitmapSlider::setPos(int pos)
{
    // Clamping between the smaller and the larger bound also works for a reversed range; for
    // example, range 100..0 with pos 150 gives 100.
    m_pos = std::clamp(pos, std::min(m_min, m_max), std::max(m_min, m_max));
    update();
}

void CBitmapSlider::setPage(int page)
{
    m_page = page;
}

void CBitmapSlider::showFocusRectangle(bool on)
{
    m_showFocusRect = on;
    update();
}

slider::Geometry CBitmapSlider::sliderGeometry() const
{
    // Until a channel is set, the widget's own width stands in for the track width.
    const int controlWidth = m_channel.isNull() ? width() : m_channel.width();
    return {controlWidth, m_thumb.width(), m_min, m_max};
}

int CBitmapSlider::posToPixel(int pos) const
{
    return slider::posToPixel(sliderGeometry(), pos);
}

int CBitmapSlider::pixelToPos(int x) const
{
    return slider::pixelToPos(sliderGeometry(), x);
}

QImage CBitmapSlider::render() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    drawInto(image);
    return image;
}

void CBitmapSlider::drawInto(QImage& target) const
{
    if (m_channel.isNull()) {
        return;  // nothing to draw until the track is known
    }
    QPainter painter(&target);
    const int centre = posToPixel(m_pos);
    painter.drawImage(0, 0, m_channel);
    if (!m_channelLeft.isNull() && isEnabled()) {
        // The left-hand picture is cropped at the thumb centre; a centre of 40 draws its columns 0
        // to 39.
        const int split = std::clamp(centre, 0, m_channelLeft.width());
        painter.drawImage(QPoint(0, 0), m_channelLeft, QRect(0, 0, split, m_channelLeft.height()));
    }
    const QImage& thumb = m_dragging && !m_activeThumb.isNull() ? m_activeThumb : m_thumb;
    if (!thumb.isNull()) {
        // The idle thumb's width centres whichever picture is drawn.
        painter.drawImage(centre - m_thumb.width() / 2, 0, thumb);
    }
    if (hasFocus() && isEnabled() && m_showFocusRect) {
        // Dotted rectangle that inverts what lies beneath, like a system focus mark.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(0, 0, target.width() - 1, target.height() - 1);
    }
}

void CBitmapSlider::paintEvent(QPaintEvent*)
{
    if (m_channel.isNull()) {
        return;
    }
    // The buffer is kept between paints and reallocated only when the size changes.
    if (m_offscreen.size() != size()) {
        m_offscreen = QImage(size(), QImage::Format_RGB32);
    }
    drawInto(m_offscreen);
    QPainter(this).drawImage(0, 0, m_offscreen);
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt grabs the mouse for this widget until the button is released.
    setFocus(Qt::MouseFocusReason);
    // m_dragging selects the active thumb picture in drawInto and lets mouseMoveEvent call moveTo.
    m_dragging = true;
    const int x = event->position().toPoint().x();
    const int centre = posToPixel(m_pos);
    const int half = m_thumb.width() / 2;
    // A press on the thumb keeps the cursor's offset from its centre, so the thumb does not jump.
    // A press further than half a thumb width away centres the thumb on the cursor. With a
    // 16-pixel thumb centred at 50, a press at 55 gives an offset of 5 and a press at 80 gives 0.
    m_grabOffset = std::abs(x - centre) > half ? 0 : x - centre;
    moveTo(x);
    update();
    event->accept();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !isEnabled()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    moveTo(event->position().toPoint().x());
    event->accept();
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only when a left-button drag began on this slider.
    if (event->button() != Qt::LeftButton || !isEnabled() || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    update();
    postMoved();
    event->accept();
}

// Follows the mouse at x: the thumb centre keeps the grab offset and stays on the track.
void CBitmapSlider::moveTo(int x)
{
    const slider::Geometry g = sliderGeometry();
    const int half = g.thumbWidth / 2;
    // The centre stays half a thumb from each end; the max() keeps the upper bound at or above the
    // lower one when the track is narrower than the thumb. With width 200 and a 16-pixel thumb,
    // the centre stays within 8..192.
    const int c = std::clamp(x - m_grabOffset, half, std::max(half, g.width - half));
    // If the thumb would not move a pixel, nothing changes and nothing is posted.
    if (c == slider::posToPixel(g, m_pos)) {
        return;
    }
    const int pos = std::clamp(slider::pixelToPos(g, c), std::min(m_min, m_max), std::max(m_min, m_max));
    m_pos = pos;
    update();
    postMoving();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event)
{
    if (!isEnabled() || !isSliderKey(event->key())) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Each step goes through setPos and is clamped; with pos 95, page 20 and max 100, PageUp gives
    // 100.
    switch (event->key()) {
    case Qt::Key_PageUp:
        setPos(m_pos + m_page);
        break;
    case Qt::Key_PageDown:
        setPos(m_pos - m_page);
        break;
    case Qt::Key_End:
        setPos(m_max);
        break;
    case Qt::Key_Home:
        setPos(m_min);
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        setPos(m_pos + 1);
        break;
    default:  // Left, Down
        setPos(m_pos - 1);
        break;
    }
    // A step is reported even when clamping left the position unchanged.
    postMoved();
    event->accept();
}

// Claims the slider keys before any shortcut of the dialog can take them.
bool CBitmapSlider::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys are claimed, so shortcuts with modifiers still reach the dialog.
        if (isEnabled() && isSliderKey(key->key()) && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CBitmapSlider::postMoving()
{
    const int id = m_controlId;
    const int pos = m_pos;
    // The id and position are captured now, so a later change before the queued call runs does not
    // alter what is reported; because this is the context object, the call is dropped if the
    // widget is destroyed first.
    QMetaObject::invokeMethod(this, [this, id, pos] { emit sliderMoving(id, pos); }, Qt::QueuedConnection);
}

void CBitmapSlider::postMoved()
{
    const int id = m_controlId;
    const int pos = m_pos;
    // This is queued in the same way as postMoving.
    QMetaObject::invokeMethod(this, [this, id, pos] { emit sliderMoved(id, pos); }, Qt::QueuedConnection);
}

} // namespace viewer
