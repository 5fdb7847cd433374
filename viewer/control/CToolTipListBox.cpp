/*
 * Builds a single-selection list that lays a frameless top-level label over any item too wide for
 * the viewport, showing the item's full text at its top-left corner. Each mouse move goes to
 * trackPointer, which measures the item's text and then shows or hides the label. Showing the
 * label also starts a repeating timer, which hides it once the list is hidden or the last recorded
 * position leaves the viewport. A passing line can be kept last: appended items go before it, and
 * clearing it selects the newest item again.
 */
#include "viewer/control/CToolTipListBox.h"

#include "viewer/look/SkinLook.h"

#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>

namespace viewer {

// m_tip gets no parent, so it is its own top-level window and the destructor must delete it.
CToolTipListBox::CToolTipListBox(QWidget* parent) : QListWidget(parent), m_tip(new QLabel)
{
    setObjectName(QStringLiteral("StatusList205"));
    setMouseTracking(true);
    // Move events without a held button come through the viewport, and they are what drive the
    // tip.
    viewport()->setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Light text on the skin's near-black field; the newest item is selected.
    setForegroundRole(QPalette::Text);
    setBackgroundRole(QPalette::Base);

    // Tracking, always shown, no prefix processing, no margins, the list's font.
    m_tip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTransparentForInput);
    // Together with the flags above, the tip neither takes focus nor catches the pointer, so the
    // list underneath keeps receiving moves.
    m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setContentsMargins(0, 0, 0, 0);
    m_tip->setMargin(0);
    m_tip->setMaximumWidth(32767);
    m_tip->setFont(font());
    applySkinLook(m_tip);
    // These roles are set after applySkinLook, so they hold whatever that call sets.
    m_tip->setForegroundRole(QPalette::ToolTipText);
    m_tip->setBackgroundRole(QPalette::ToolTipBase);
    // Without autofill the ToolTipBase role would not paint the label's background.
    m_tip->setAutoFillBackground(true);

    m_timer.setInterval(kTipTimerMs);
    connect(&m_timer, &QTimer::timeout, this, &CToolTipListBox::onTimer);
}

CToolTipListBox::~CToolTipListBox()
{
    delete m_tip;
}

void CToolTipListBox::appendItem(const QString& text)
{
    if (m_passing) {
        // Inserting at the passing line's own row pushes it down one place, so it stays last.
        insertItem(row(m_passing), text);
        return;
    }
    addItem(text);
    setCurrentRow(count() - 1);
}

void CToolTipListBox::setPassingItem(const QString& text)
{
    if (text.isNull()) {
        // Deleting a QListWidgetItem takes it out of the list.
        delete m_passing;
        m_passing = nullptr;
        setCurrentRow(count() - 1);
        return;
    }
    if (!m_passing) {
        // Constructing the item with the list as its parent appends it at the end.
        m_passing = new QListWidgetItem(this);
        QFont italic = font();
        italic.setItalic(true);
        m_passing->setFont(italic);
    }
    m_passing->setText(text);
    setCurrentItem(m_passing);
}

bool CToolTipListBox::tipVisible() const
{
    return m_tip->isVisible();
}

QString CToolTipListBox::tipText() const
{
    return m_tip->text();
}

void CToolTipListBox::mouseMoveEvent(QMouseEvent* event)
{
    trackPointer(event->position().toPoint());
    QListWidget::mouseMoveEvent(event);
}

void CToolTipListBox::leaveEvent(QEvent* event)
{
    // (-1, -1) is read by pointerInside as outside; the tip itself is left for the timer to hide.
    m_lastPos = QPoint(-1, -1);
    QListWidget::leaveEvent(event);
}

void CToolTipListBox::hideEvent(QHideEvent* event)
{
    // The tip is a separate top-level window, so it would stay on screen after the list hides
    // unless hidden here.
    hideTip();
    QListWidget::hideEvent(event);
}

void CToolTipListBox::trackPointer(const QPoint& viewportPos)
{
    m_lastPos = viewportPos;
    const QListWidgetItem* item = itemAt(viewportPos);
    if (!item) {
        hideTip();
        return;
    }
    // The item as the list shows it: never wider than the list itself.
    const QRect itemRect = visualItemRect(item).intersected(viewport()->rect());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(item->text());
    // The 3 px are slack at the item's edge: in a 200 px item, text 197 px wide hides the tip and
    // text 198 px wide shows it.
    if (textWidth <= itemRect.width() - 3) {
        hideTip();
        return;
    }
    m_tip->setFont(font());
    m_tip->setText(item->text());
    m_tip->adjustSize();
    // The position comes from the clipped rectangle, so the tip covers the visible part of the
    // item.
    m_tip->move(viewport()->mapToGlobal(itemRect.topLeft()));
    m_tip->show();
    // Each move restarts the timer, and it keeps ticking until hideTip stops it.
    m_timer.start();
}

bool CToolTipListBox::pointerInside() const
{
    // Moves inside the list set the position; leaving the list clears it.
    return m_lastPos.x() >= 0 && viewport()->rect().contains(m_lastPos);
}

void CToolTipListBox::onTimer()
{
    // While the list is shown and the pointer stays inside, the tip and the timer both stay.
    if (!isVisible() || !pointerInside())
        hideTip();
}

void CToolTipListBox::hideTip()
{
    m_timer.stop();
    m_tip->hide();
}

} // namespace viewer
