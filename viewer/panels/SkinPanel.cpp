/*
 * Implements the skinned panel. The background resource becomes a 24-bit back buffer, the buttons
 * draw into it, and changed areas are copied to an RGB32 image that paintEvent blits. Mouse events
 * go to every button together with the back buffer. Button messages arrive through a platform
 * window whose handler passes clicks to the subclass's onClick and everything else to the shared
 * drawing handler. Panels of recorder type 3 are held at a pinned position; other panels can be
 * dragged by their background.
 */
#include "viewer/panels/SkinPanel.h"

#include "viewer/buttons/ButtonOwner.h"
#include "viewer/panels/SkinScreen.h"

#include "common/Messages.h"
#include "linkapi/BLDAPI.h"
#include "platform/qt/QtWindow.h"
#include "viewer/buttons/ImageButton.h"
#include "viewer/panels/PanelHost.h"

#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace viewer {
namespace {

namespace msg = vordel::msg;

} // namespace

SkinPanel::SkinPanel(QWidget* view, PanelHost& host, std::uint32_t backgroundId)
    : QWidget(view, Qt::Tool | Qt::FramelessWindowHint)
    , m_view(view)
    , m_host(host)
    , m_window(std::make_unique<platform::QtWindow>(this))
{
    // The panel shows without taking focus from the view, and mouse tracking lets moves without a
    // pressed button reach the buttons.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    // The handler is set before build() runs, because build() makes this window the owner of each
    // button.
    m_window->setHandler([this](const platform::Message& message) { return onMessage(message); });
    // m_rect gives both the panel's size and its offset from the view's origin.
    BLDAPI_GetResourceRect(backgroundId, &m_rect);

    // The unique_ptr deletes the background bitmap when the constructor ends; after that only the
    // copy in m_back remains.
    const std::unique_ptr<platform::Bitmap> background(BLDAPI_GetResourceBitmapHandle(backgroundId));
    m_back = makeBackBuffer(background.get(), m_rect.width(), m_rect.height());
    m_screen = QImage(m_back.width, m_back.height, QImage::Format_RGB32);
    // Fills m_screen before the first paint, so an empty panel still shows its background.
    syncScreen(platform::Rect{0, 0, m_back.width, m_back.height});
    setFixedSize(m_back.width, m_back.height);
}

SkinPanel::~SkinPanel()
{
    m_buttons.clear();
}

void SkinPanel::build(const std::vector<ButtonSetup>& setups)
{
    // Buttons are chained through setNext in creation order.
    ImageButton* previous = nullptr;
    for (const ButtonSetup& setup : setups) {
        auto button = std::make_unique<ImageButton>();
        button->setId(setup.id);
        button->enable(true);
        button->show(true);
        platform::Rect rect;
        BLDAPI_GetResourceRect(setup.id, &rect);
        button->setRect(rect);
        // Pictures start null, so any the resource lacks stay null.
        HBITMAP pictures[4] = {nullptr, nullptr, nullptr, nullptr};
        BLDAPI_GetBtnResourceBitmapHandle(setup.id, &pictures[0], &pictures[1], &pictures[2], &pictures[3]);
        button->setBitmaps(pictures[0], pictures[1], pictures[2], pictures[3]);
        if (setup.toggle) {
            button->setToggleKind(1);
            // Toggle buttons get their on-set pictures from the off-set.
            button->fillOnSetFromOffSet();
        }
        // Every button is enabled first, and the ones marked startsDisabled are then switched off.
        if (setup.startsDisabled)
            button->enable(false);
        button->setOwner(m_window.get());
        if (previous)
            previous->setNext(button.get());
        previous = button.get();
        m_buttons.push_back(std::move(button));
    }
    // Visible buttons are drawn once all of them exist, followed by one full screen sync and the
    // initial placement.
    for (const auto& button : m_buttons) {
        if (button->visible())
            button->draw(&m_back);
    }
    syncScreen(platform::Rect{0, 0, m_back.width, m_back.height});
    placeOverView();
}

void SkinPanel::placeOverView()
{
    // Without a view, the background offset is taken from the screen origin.
    const QPoint origin = m_view ? m_view->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    move(origin + QPoint(m_rect.left, m_rect.top));
}

QPoint SkinPanel::pinnedPosition() const
{
    const QPoint origin = m_view ? m_view->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    return origin + QPoint(m_rect.left, m_rect.top);
}

bool SkinPanel::pinned() const
{
    return m_host.recorderType() == kPinnedRecorderType;
}

void SkinPanel::pin()
{
    // Moves only when the panel is off its pinned place, so a pin in place does nothing.
    if (pinned() && pos() != pinnedPosition())
        move(pinnedPosition());
}

ImageButton* SkinPanel::button(std::uint32_t id) const
{
    // Linear search; with duplicate ids the first button wins.
    for (const auto& candidate : m_buttons) {
        if (candidate->id() == id)
            return candidate.get();
    }
    return nullptr;
}

platform::Window& SkinPanel::messageWindow()
{
    return *m_window;
}

platform::LResult SkinPanel::onMessage(const platform::Message& message)
{
    switch (message.id) {
    case msg::UM_BUTTON_CLICK:
        // A click is forwarded only for ids of this panel's own buttons.
        if (button(static_cast<std::uint32_t>(message.wParam)))
            onClick(static_cast<std::uint32_t>(message.wParam));
        return 0;
    default:
        // Any other message goes to the shared handler, with a callback that copies a given
        // rectangle to the screen image and schedules its repaint.
        handleButtonDrawing(message, m_buttons, m_back, [this](const platform::Rect& rect) { syncScreen(rect); });
        return 0;
    }
}

void SkinPanel::syncScreen(const platform::Rect& rect)
{
    // update() repaints only the clipped area that was actually copied.
    update(copyBackBufferToScreen(m_back, m_screen, rect));
}

void SkinPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Draws only the damaged parts of the region from the screen image.
    for (const QRect& area : event->region())
        painter.drawImage(area.topLeft(), m_screen, area);
}

void SkinPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    bool changed = false;
    // Every button sees the press, so `|=` is used instead of an early exit; a drag starts only
    // when no button returned true.
    for (const auto& target : m_buttons)
        changed |= target->pointerDown(at.x(), at.y(), false, &m_back);
    if (!changed) {
        // A press on the background moves the panel.
        m_dragging = true;
        // Keeps the distance from the cursor to the panel origin so the panel does not jump while
        // dragging.
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
}

void SkinPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release ends any drag and still reaches every button, so a pressed button can finish its
    // click.
    m_dragging = false;
    const QPoint at = event->position().toPoint();
    for (const auto& target : m_buttons)
        target->pointerUp(at.x(), at.y(), false, &m_back);
}

void SkinPanel::mouseMoveEvent(QMouseEvent* event)
{
    // While dragging, moves only reposition the panel and never reach the buttons.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    const QPoint at = event->position().toPoint();
    for (const auto& target : m_buttons)
        target->pointerMove(at.x(), at.y(), false, &m_back);
}

void SkinPanel::moveEvent(QMoveEvent* event)
{
    // Moving back to the pinned place raises one more moveEvent, which then finds the panel in
    // place and stops.
    QWidget::moveEvent(event);
    // A type 3 recorder keeps its panels below the video area.
    if (pinned() && event->pos() != pinnedPosition())
        move(pinnedPosition());
}

} // namespace viewer
