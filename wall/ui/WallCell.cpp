/*
 * Shows one site inside the wall's graphics scene: it creates the viewer control, embeds its
 * window through a proxy widget, hands it the site's connection, and keeps a frame, a caption bar
 * and a veil in step with the connection state. The owner calls open once, place whenever the
 * layout changes, setShown for visibility and poll periodically; poll feeds the view's
 * "connectionState" property to the CellMonitor and emits stateChanged only when the state moves.
 * The frame and overlay are owned by the cell, the caption and veil items are children of the
 * overlay. A close request from the control is queued and closes only this cell's control.
 */
#include "wall/ui/WallCell.h"

#include "launcher/registry/ConnectionAddress.h"
#include "platform/embedding/ConnectionHandOver.h"
#include "viewer/host/HostWindow.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMetaObject>
#include <QPen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vordel::wall {
namespace {

namespace embedding = platform::embedding;

const QColor kCellBackground(32, 36, 40);
const QColor kCaptionBackground(48, 53, 58);
const QColor kCaptionText(235, 235, 235);

// Green for live, amber while connecting or reconnecting, red when lost or failed, grey otherwise.
QColor stateColour(CellState state)
{
    switch (state) {
    case CellState::Live: return QColor(76, 175, 80);
    case CellState::Connecting:
    case CellState::Reconnecting: return QColor(255, 179, 0);
    case CellState::Lost:
    case CellState::Failed: return QColor(229, 57, 53);
    case CellState::NotConnected:
    case CellState::Closed: break;
    }
    return QColor(158, 158, 158);
}

// The veil tells what is wrong over the viewer; a live or starting viewer is left clear.
bool veiled(CellState state)
{
    return state == CellState::Lost || state == CellState::Failed || state == CellState::Reconnecting
        || state == CellState::Closed;
}

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Items drawn over the viewer never take its mouse input.
template <typename Item>
Item* passive(Item* item)
{
    // Mouse buttons pass through these items, so clicks and double-clicks reach the viewer or the
    // wall below them.
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    return item;
}

QGraphicsSimpleTextItem* textItem(QGraphicsItem* parent, int pixelSize, bool bold)
{
    auto* item = passive(new QGraphicsSimpleTextItem(parent));
    QFont font = item->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    item->setFont(font);
    return item;
}

} // namespace

WallCell::WallCell(QGraphicsScene& scene, WallSite site) : m_scene(scene), m_site(std::move(site))
{
    // Sibling items stack by z: the frame behind the viewer (z 0), the overlay above it.
    m_frame.reset(passive(new QGraphicsRectItem));
    m_frame->setBrush(kCellBackground);
    m_frame->setZValue(-1);
    m_scene.addItem(m_frame.get());
    m_overlay.reset(passive(new QGraphicsRectItem));
    m_overlay->setPen(Qt::NoPen);
    m_overlay->setBrush(Qt::NoBrush);
    m_overlay->setZValue(1);
    m_scene.addItem(m_overlay.get());

    m_captionBar = passive(new QGraphicsRectItem(m_overlay.get()));
    m_captionBar->setBrush(kCaptionBackground);
    m_captionBar->setPen(Qt::NoPen);
    m_caption = textItem(m_captionBar, 13, false);
    m_caption->setBrush(kCaptionText);
    m_caption->setText(QString::fromStdU16String(siteCaption(m_site)));
    m_stateText = textItem(m_captionBar, 13, true);

    m_veil = passive(new QGraphicsRectItem(m_overlay.get()));
    m_veil->setBrush(QColor(0, 0, 0, 190));
    m_veil->setPen(Qt::NoPen);
    m_veilText = textItem(m_veil, 26, true);
    // The monitor's initial state is drawn before any control exists, so a cell never appears
    // blank.
    show(m_monitor.state());
}

WallCell::~WallCell()
{
    // Explicit order: members would otherwise be destroyed in reverse declaration order, taking
    // the overlay and frame before the control.
    m_control.reset();  // its window, and with it the proxy, goes now
    m_overlay.reset();
    m_frame.reset();
}

bool WallCell::open(const embedding::ControlRegistry& registry, const std::string& classId, std::string* error)
{
    std::string why;
    m_control = embedding::createControl(registry, classId, nullptr, this, &why);
    // A control that cannot be made, or has no window, leaves the cell closed; the reason reaches
    // the caller only when asked for.
    if (!m_control || !m_control->widget()) {
        m_control.reset();
        m_monitor.closed();
        show(m_monitor.state());
        if (error)
            *error = why;
        return false;
    }
    // The proxy's z of 0 puts the viewer between the frame at -1 and the overlay at 1, and it
    // takes the visibility set by any earlier setShown.
    m_proxy = m_scene.addWidget(m_control->widget());
    m_proxy->setZValue(0);
    m_proxy->setVisible(m_shown);
    handOver();
    // When place ran before open, the cell is laid out again now that the control's size is known.
    if (!m_area.isEmpty())
        place(m_area);
    return true;
}

void WallCell::handOver()
{
    const launcher::SiteRecord& site = m_site.site;
    const auto port = launcher::hostPortText(site.port);
    if (!site.usable() || !port)
        return;  // as the launcher does: the viewer opens unconnected
    if (embedding::handOverConnection(*m_control, {site.address, *port, site.userId, site.password}))
        return;  // the viewer refused its site: nothing to connect with
    if (!zazviewer::postConnectCommand(*m_control->widget()))
        return;
    // Counted once the view took the command, which was posted before this.
    QMetaObject::invokeMethod(
        this, [this] {
            m_monitor.connectSent();
            show(m_monitor.state());
        },
        Qt::QueuedConnection);
}

void WallCell::place(const QRectF& area)
{
    m_area = area;
    // The 1-pixel inset keeps neighbouring cells' borders apart.
    m_frame->setRect(area.adjusted(1, 1, -1, -1));
    m_captionBar->setRect(area.left() + 1, area.top() + 1, area.width() - 2, kCaptionHeight);
    m_caption->setPos(area.left() + 8, area.top() + (kCaptionHeight - m_caption->boundingRect().height()) / 2 + 1);
    if (m_proxy && m_control && m_control->widget()) {
        const QSize size = m_control->widget()->size();
        // fitInto's default maxScale of 1 lets the viewer shrink but never grow. Example: a
        // 400x300 cell gives a 392x268 content area, and a 640x480 control gets scale 268/480,
        // about 0.558.
        const QRectF content = area.adjusted(kMargin, kCaptionHeight + kMargin, -kMargin, -kMargin);
        const Placement placement =
            fitInto(size.width(), size.height(),
                    platform::Rect{int(content.left()), int(content.top()), int(content.right()), int(content.bottom())});
        m_proxy->setScale(placement.scale);
        m_proxy->setPos(placement.left, placement.top);
        // The scaled proxy bounds are kept for the veil, which is drawn over the control.
        m_controlRect = m_proxy->mapRectToScene(m_proxy->boundingRect());
    } else {
        m_controlRect = area.adjusted(kMargin, kCaptionHeight + kMargin, -kMargin, -kMargin);
    }
    // The state text and veil are redrawn for the new geometry.
    show(m_monitor.state());
}

void WallCell::setShown(bool shown)
{
    m_shown = shown;
    // Hiding leaves the control and its connection running.
    m_frame->setVisible(shown);
    m_overlay->setVisible(shown);
    if (m_proxy)
        m_proxy->setVisible(shown);
}

QWidget* WallCell::controlWidget() const
{
    return m_control ? m_control->widget() : nullptr;
}

QWidget* WallCell::view() const
{
    QWidget* control = controlWidget();
    if (!control)
        return nullptr;
    // The view publishes its message window; that marks it for any host.
    for (QWidget* child : control->findChildren<QWidget*>()) {
        if (child->property("vordelMessageWindow").isValid())
            return child;
    }
    return nullptr;
}

qulonglong WallCell::framesShown() const
{
    const QWidget* viewer = view();
    // An invalid property converts to 0, so a view without the count reads as no frames.
    return viewer ? viewer->property("framesShown").toULongLong() : 0;
}

QRectF WallCell::controlRect() const
{
    return m_controlRect;
}

QRectF WallCell::videoRect() const
{
    QWidget* control = controlWidget();
    const QWidget* surface = control ? zazviewer::findDisplaySurface(*control) : nullptr;
    if (!surface || !m_proxy)
        return {};
    // The display surface's rectangle in control coordinates is mapped through the proxy's scale
    // and position into the scene.
    return m_proxy->mapRectToScene(QRectF(QRect(surface->mapTo(control, QPoint(0, 0)), surface->size())));
}

QPointF WallCell::toScene(const QPoint& inControl) const
{
    return m_proxy ? m_proxy->mapToScene(QPointF(inControl)) : QPointF();
}

void WallCell::poll()
{
    const CellState before = m_monitor.state();
    const QWidget* viewer = view();
    const QVariant state = viewer ? viewer->property("connectionState") : QVariant();
    // Without a view or the property the monitor keeps its state.
    if (state.isValid())
        m_monitor.observe(state.toInt());
    if (m_monitor.state() != before) {
        show(m_monitor.state());
        emit stateChanged();
    }
}

void WallCell::closeRequested()
{
    // Later, outside the control's own calls.
    QMetaObject::invokeMethod(this, [this] { closeControl(); }, Qt::QueuedConnection);
}

void WallCell::closeControl()
{
    // Resetting the control removes its window and proxy; the frame and caption stay to show the
    // closed state.
    m_control.reset();
    m_monitor.closed();
    show(m_monitor.state());
    emit stateChanged();
}

void WallCell::show(CellState state)
{
    const QColor colour = stateColour(state);
    // Any state other than live gets a thicker border.
    m_frame->setPen(QPen(colour, state == CellState::Live ? 1 : 2));
    m_stateText->setText(qtext(cellStateText(state)));
    m_stateText->setBrush(colour);
    const QRectF bar = m_captionBar->rect();
    // The state text sits right-aligned in the caption bar with 8 pixels to spare, centred
    // vertically.
    m_stateText->setPos(bar.right() - m_stateText->boundingRect().width() - 8,
                        bar.top() + (bar.height() - m_stateText->boundingRect().height()) / 2);

    m_veil->setVisible(veiled(state));
    // A clear state only hides the veil and leaves its geometry as it was.
    if (!veiled(state))
        return;
    // A band across the middle of the viewer, so its keys stay in sight.
    const QRectF control = controlRect();
    // Example: a control 268 high gives a band of 53.6; one 200 high gets the 48 minimum.
    const qreal height = std::max<qreal>(48, control.height() * 0.2);
    m_veil->setRect(control.left(), control.center().y() - height / 2, control.width(), height);
    m_veilText->setText(qtext(cellStateText(state)));
    m_veilText->setBrush(colour);
    const QRectF text = m_veilText->boundingRect();
    m_veilText->setPos(m_veil->rect().center() - QPointF(text.width() / 2, text.height() / 2));
}

} // namespace vordel::wall
