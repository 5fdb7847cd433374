/*
 * Pairs a tab bar with a list of page widgets kept in tab order, so a tab index is also a page
 * index. Pages are added hidden. Every selection, whether it comes from the bar's own signal or
 * from selectTab, goes through onCurrentChanged. That method hides the page last shown, places and
 * shows the new one, and emits the two signals around the switch. m_shown records which page is
 * actually visible, which differs from the bar's current index until the first selection.
 */
#include "remotesetup/window/CDialogTabCtrl.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace vordel::remotesetup {

CDialogTabCtrl::CDialogTabCtrl(int controlId, QWidget* parent)
    : QWidget(parent), m_controlId(controlId), m_bar(new QTabBar(this))
{
    setObjectName(QStringLiteral("SetupTabs%1").arg(controlId));
    m_bar->setObjectName(QStringLiteral("TabBar%1").arg(controlId));
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setDrawBase(false);
    connect(m_bar, &QTabBar::currentChanged, this, &CDialogTabCtrl::onCurrentChanged);
}

void CDialogTabCtrl::addPage(QWidget* page, const QString& caption)
{
    page->setParent(this);
    page->hide();
    m_pages.emplace_back(page);
    // The first tab becomes current by itself; its page is shown only when selected.
    const QSignalBlocker block(m_bar);
    m_bar->addTab(caption);
}

void CDialogTabCtrl::selectTab(int index)
{
    if (index < 0 || index >= count())
        return;
    if (m_bar->currentIndex() != index) {
        m_bar->setCurrentIndex(index);  // shows the page through onCurrentChanged
        return;
    }
    // The bar emits nothing when the index is already current, so the page is shown directly; this
    // is how selectTab(0) shows the first page.
    onCurrentChanged(index);
}

int CDialogTabCtrl::currentIndex() const
{
    return m_bar->currentIndex();
}

QWidget* CDialogTabCtrl::page(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

QPoint CDialogTabCtrl::pageOrigin() const
{
    return QPoint(4, m_bar->sizeHint().height() + 4);
}

void CDialogTabCtrl::onCurrentChanged(int index)
{
    // tabChanging fires only when a page was really shown and a different one replaces it;
    // reselecting the same tab only re-places it.
    if (m_shown >= 0 && m_shown != index) {
        emit tabChanging(m_controlId, m_shown);
        if (QWidget* old = page(m_shown))
            old->hide();
    }
    m_shown = index;
    if (QWidget* shown = page(index)) {
        shown->move(pageOrigin());
        shown->show();
    }
    emit tabChanged(m_controlId, index);
}

void CDialogTabCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar spans the full width at its preferred height; pages are never resized here.
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void CDialogTabCtrl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the bar's bottom edge so its top line meets the tabs.
    frame.rect = rect().adjusted(0, m_bar->sizeHint().height() - 1, 0, 0);
    frame.tabBarSize = m_bar->sizeHint();
    frame.shape = QTabBar::RoundedNorth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

} // namespace vordel::remotesetup
