/*
 * Draws one month as a title bar, a heading row and a six-row grid of day cells. Left clicks on a
 * day select it and, in marking mode, also toggle its bit in the marked mask. Cell geometry is
 * worked out from the widget's current size, so dayRect and dayAt stay inverses at any size. The
 * selected day is clamped whenever the month or the day changes, and every setter repaints.
 */
#include "remotesetup/pages/CFPSMiniCalendarCtrl.h"

#include "common/recordertime/Calendar.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vordel::remotesetup {
namespace {

// Colours used by paintEvent; the Sunday colour serves both the heading and the day numbers.
const QColor kBackground(255, 255, 255);
const QColor kTitleFill(60, 80, 120);
const QColor kTitleText(255, 255, 255);
const QColor kHeadingFill(225, 228, 235);
const QColor kDayText(20, 20, 20);
const QColor kSundayText(170, 20, 20);
const QColor kMarkedFill(255, 205, 90);
const QColor kSelectedFrame(0, 70, 170);
const QColor kGrid(200, 200, 200);

} // namespace

CFPSMiniCalendarCtrl::CFPSMiniCalendarCtrl(QWidget* parent) : QWidget(parent)
{
    // Default English headings, used until setWeekdayHeadings replaces them.
    m_headings = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                  QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    setMouseTracking(false);
}

void CFPSMiniCalendarCtrl::setMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return;
    m_year = year;
    m_month = month;
    // For example, day 31 becomes 30 after a switch to a 30-day month.
    m_selectedDay = std::clamp(m_selectedDay, 1, daysInShownMonth());
    update();
}

void CFPSMiniCalendarCtrl::setSelectedDay(int day)
{
    m_selectedDay = std::clamp(day, 1, daysInShownMonth());
    update();
}

void CFPSMiniCalendarCtrl::setWeekdayHeadings(const QStringList& headings)
{
    // A list of any other size is ignored and the old headings stay.
    if (headings.size() == 7)
        m_headings = headings;
    update();
}

int CFPSMiniCalendarCtrl::daysInShownMonth() const
{
    return recordertime::daysInMonth(m_year, m_month);
}

int CFPSMiniCalendarCtrl::firstColumn() const
{
    return recordertime::weekdayOfDay(recordertime::daysFromCivil(m_year, m_month, 1));
}

QRectF CFPSMiniCalendarCtrl::cellRect(int row, int column) const
{
    // For example, a 350 by 348 widget gives cells 50 wide and 50 high, with row 0 starting at y
    // 48.
    return QRectF(column * columnWidth(), kTitleHeight + kHeadingHeight + row * rowHeight(), columnWidth(),
                  rowHeight());
}

QRect CFPSMiniCalendarCtrl::dayRect(int day) const
{
    if (day < 1 || day > daysInShownMonth())
        return {};
    // For example, with the 1st on a Wednesday (column 3), day 10 lands in slot 12: row 1, column
    // 5.
    const int slot = firstColumn() + day - 1;
    return cellRect(slot / 7, slot % 7).toAlignedRect();
}

int CFPSMiniCalendarCtrl::dayAt(const QPoint& point) const
{
    const qreal top = kTitleHeight + kHeadingHeight;
    if (point.y() < top || point.x() < 0 || point.x() >= width() || point.y() >= height())
        return 0;
    const int row = static_cast<int>((point.y() - top) / rowHeight());
    const int column = static_cast<int>(point.x() / columnWidth());
    // This is the inverse of dayRect. Row 1, column 5 with the month starting in column 3 gives
    // 7+5-3+1 = 10. Cells before the 1st or after the last day fall outside 1..days and give 0.
    const int day = row * 7 + column - firstColumn() + 1;
    return day >= 1 && day <= daysInShownMonth() ? day : 0;
}

void CFPSMiniCalendarCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int day = dayAt(event->position().toPoint());
    if (day == 0)
        return;
    m_selectedDay = day;
    // Bit d stands for day d, so a click never touches bit 0.
    if (m_marking)
        m_marked ^= 1u << day;
    update();
    // Emitted after the state changes, so the page reads the new day or mask.
    emit dayClicked();
}

void CFPSMiniCalendarCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);

    const QRect title(0, 0, width(), kTitleHeight);
    painter.fillRect(title, kTitleFill);
    painter.setPen(kTitleText);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // The C locale gives the English month name whatever the system locale is.
    const QString titleText = QLocale::c().monthName(m_month, QLocale::LongFormat) + QLatin1Char(' ')
        + QString::number(m_year);
    painter.drawText(title, Qt::AlignCenter, titleText);

    const QRect headings(0, kTitleHeight, width(), kHeadingHeight);
    painter.fillRect(headings, kHeadingFill);
    for (int column = 0; column < 7; ++column) {
        const QRectF cell(column * columnWidth(), kTitleHeight, columnWidth(), kHeadingHeight);
        painter.setPen(column == 0 ? kSundayText : kDayText);
        painter.drawText(cell, Qt::AlignCenter, m_headings.value(column));
    }

    painter.setFont(font());
    for (int day = 1; day <= daysInShownMonth(); ++day) {
        // Shrunk by a pixel on each side so that neighbouring cells keep a gap.
        const QRectF cell = QRectF(dayRect(day)).adjusted(1, 1, -1, -1);
        const bool marked = (m_marked & (1u << day)) != 0;
        if (marked)
            painter.fillRect(cell, kMarkedFill);
        // In marking mode the marks are the selection.
        if (day == m_selectedDay && !m_marking) {
            painter.setPen(QPen(kSelectedFrame, 2));
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
        // The slot's column decides the colour; column 0 is Sunday.
        const bool sunday = (firstColumn() + day - 1) % 7 == 0;
        painter.setPen(sunday ? kSundayText : kDayText);
        QFont dayFont = font();
        dayFont.setBold(marked);
        painter.setFont(dayFont);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day));
    }
    painter.setPen(kGrid);
    // Shrunk at the right and bottom so the outline falls inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vordel::remotesetup
