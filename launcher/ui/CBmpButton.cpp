/*
 * Paints one of four pixmaps chosen by the draw state, and follows the pointer to post hover and
 * leave messages with its control ID to an optional notify window. The mouse handlers move the
 * state between Normal, Pressed and Over, and each change repaints. Each handler then passes the
 * event on to QAbstractButton, so that its own press, release and click handling still runs.
 */
#include "launcher/ui/CBmpButton.h"

#include "common/Messages.h"
#include "launcher/ui/SkinPictures.h"
#include "platform/Window.h"

#include <QMouseEvent>
#include <QPainter>

namespace vordel::launcher {

CBmpButton::CBmpButton(int controlId, QWidget* parent) : QAbstractButton(parent), m_controlId(controlId)
{
    setObjectName(QStringLiteral("Button%1").arg(controlId));
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking delivers move events even with no button held, which is what lets
    // mouseMoveEvent report hovering.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);  // never erases: the window behind shows where no picture is
}

void CBmpButton::setBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& over, const QPixmap& fourth)
{
    // A missing picture repeats the normal one: a null pressed pixmap makes a press show the
    // normal picture rather than nothing.
    m_bitmaps = {normal, pressed.isNull() ? normal : pressed, over.isNull() ? normal : over,
                 fourth.isNull() ? normal : fourth};
    update();
}

void CBmpButton::setSkinBitmaps(const SkinButtonPictures& pictures)
{
    setBitmaps(pictures.normal, pictures.pressed, pictures.over, pictures.fourth);
}

QSize CBmpButton::sizeHint() const
{
    // With no normal picture the hint is 0x0, so a layout gives the button no room until
    // setBitmaps is called.
    return m_bitmaps[Normal].isNull() ? QSize(0, 0) : m_bitmaps[Normal].size();
}

void CBmpButton::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = m_bitmaps[m_state];
    if (picture.isNull())
        return;
    QPainter(this).drawPixmap(0, 0, picture);
}

void CBmpButton::setDrawState(DrawState state)
{
    m_state = state;
    update();
}

void CBmpButton::notify(std::uint32_t message)
{
    if (m_notify)
        m_notify->post(message, static_cast<platform::WParam>(m_controlId));
}

void CBmpButton::mouseMoveEvent(QMouseEvent* event)
{
    // While the left button is held down, moving keeps the pressed picture rather than switching
    // to the pointer-over picture.
    setDrawState(m_pressed ? Pressed : Over);
    // m_hover makes WM_BUTTON_HOVER go out once per entry rather than on every move; leaveEvent
    // clears it.
    if (!m_hover) {
        m_hover = true;
        notify(msg::WM_BUTTON_HOVER);
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CBmpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        setDrawState(Pressed);
    }
    QAbstractButton::mousePressEvent(event);
}

void CBmpButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        setDrawState(Normal);
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CBmpButton::leaveEvent(QEvent* event)
{
    if (m_hover) {
        m_hover = false;
        notify(msg::WM_BUTTON_LEAVE);
    }
    setDrawState(Normal);
    QAbstractButton::leaveEvent(event);
}

} // namespace vordel::launcher
