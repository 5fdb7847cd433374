/*
 * Draws a month calendar widget. rebuild makes a background image of weekday names and grid lines
 * from calendar::layoutFor on each resize. Each paint copies that background into an offscreen
 * image and adds the day numbers, title and arrows. Day colours come from the selection and a
 * 31-entry mark array that the owner fills. A left click on an arrow steps the month and clears
 * the marks, and a click on a marked day selects it; both report through notify.
 */
#include "viewer/searchwidgets/CStaticCalendar.h"

#include "common/Messages.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace viewer {

namespace {

// textColours returns the day, marked, selected, title, Sunday, Saturday and weekday colours in
// that order; the grid colour is not among them.
const QColor kDayColour(255, 255, 255);
const QColor kMarkedColour(255, 255, 0);
const QColor kSelectedColour(128, 255, 239);
const QColor kTitleColour(255, 255, 255);
const QColor kSundayColour(255, 0, 0);
const QColor kSaturdayColour(64, 128, 255);
const QColor kWeekdayColour(255, 255, 255);
const QColor kGridColour(64, 64, 64);
const QColor kBackgroundColour(0, 0, 0);
constexpr int kNameGap = 2;  // pixels left free on each side of a weekday name

QRect toQRect(const platform::Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// True when the system writes dates year first (year-month-day order).
bool yearFirst()
{
    // This reads the locale's short date format, so a format beginning "yyyy" gives true and
    // "M/d/yy" gives false.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat).trimmed();
    return format.startsWith(QLatin1Char('y'), Qt::CaseInsensitive);
}

} // namespace

CStaticCalendar::CStaticCalendar(QWidget* parent) : QWidget(parent)
{
    m_font.setPixelSize(14);
    m_font.setWeight(QFont::DemiBold);  // weight 600
    m_font.setStyleStrategy(QFont::NoAntialias);  // day colours stay exact on black
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The widget starts at its default size and is laid out at once, so the first paint already
    // has a background.
    resize(kWidth, kHeight);
    rebuild();
}

void CStaticCalendar::create(int x1, int y1, int x2, int y2)
{
    // The arguments are corners, not sizes: (10, 20, 230, 200) gives a 220 by 180 widget. rebuild
    // runs directly, so the layout is current even when no resize event is delivered here.
    setGeometry(x1, y1, x2 - x1, y2 - y1);
    rebuild();
}

void CStaticCalendar::setYearMonth(int year, int month)
{
    // An out-of-range month is ignored whole, the year included; nothing is repainted here, and
    // marks and selection are kept.
    if (month < 1 || month > 12) {
        return;
    }
    m_year = year;
    m_month = month;
}

void CStaticCalendar::setMarks(const std::array<bool, 31>& marks)
{
    m_marks = marks;
}

void CStaticCalendar::setMark(int day, bool marked)
{
    if (day >= 1 && day <= 31) {
        // Days outside 1..31 are ignored, and day n is stored at index n - 1.
        m_marks[static_cast<std::size_t>(day - 1)] = marked;
    }
}

bool CStaticCalendar::isMarked(int day) const
{
    return day >= 1 && day <= 31 && m_marks[static_cast<std::size_t>(day - 1)];
}

void CStaticCalendar::clearMarks()
{
    m_marks.fill(false);
}

QString CStaticCalendar::titleText() const
{
    // The same padded pattern is used in both orders: year Y and month 3 give "  Y  /  3  " or "
    // 3  /  Y  ".
    return yearFirst() ? QString::asprintf("  %d  /  %d  ", m_year, m_month)
                       : QString::asprintf("  %d  /  %d  ", m_month, m_year);
}

std::vector<QColor> CStaticCalendar::textColours()
{
    return {kDayColour, kMarkedColour, kSelectedColour, kTitleColour, kSundayColour, kSaturdayColour, kWeekdayColour};
}

QColor CStaticCalendar::backgroundColour()
{
    return kBackgroundColour;
}

QImage CStaticCalendar::render() const
{
    QImage image(size(), QImage::Format_RGB32);
    drawInto(image);
    return image;
}

void CStaticCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

// Recomputes the regions and redraws the background for the current size.
void CStaticCalendar::rebuild()
{
    const int w = width();
    const int h = height();
    m_layout = calendar::layoutFor(w, h);
    // Both buffers are reallocated, and the background is filled before the early return, so a
    // zero-sized widget still has defined images.
    m_offscreen = QImage(size(), QImage::Format_RGB32);
    m_background = QImage(size(), QImage::Format_RGB32);
    m_background.fill(kBackgroundColour);
    if (w <= 0 || h <= 0) {
        return;
    }
    QPainter painter(&m_background);
    // The weekday names are part of the background artwork: the largest face
    // up to 10 pixels that leaves a gap on both sides of every name, so that
    // neighbouring names never run together.
    static const char* const kNames[calendar::kColumns] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    QFont nameFont = m_font;
    nameFont.setWeight(QFont::Normal);
    // Sizes are tried from 10 down to 6 pixels; if none fits, the font stays at 6. A 30-pixel cell
    // fits names up to 26 pixels wide.
    for (int pixels = 10; pixels > 5; --pixels) {
        nameFont.setPixelSize(pixels);
        const QFontMetrics metrics(nameFont);
        int widest = 0;
        for (const char* name : kNames)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(name)));
        if (widest <= m_layout.cellWidth - 2 * kNameGap)
            break;
    }
    painter.setFont(nameFont);
    const int rowTop = m_layout.title.bottom;
    for (int column = 0; column < calendar::kColumns; ++column) {
        // The names sit between the title's bottom and the grid's top, one cell width per column
        // counted from x 0.
        const QRect cell(column * m_layout.cellWidth, rowTop, m_layout.cellWidth, m_layout.grid.top - rowTop);
        painter.setPen(column == 0 ? kSundayColour : column == 6 ? kSaturdayColour : kWeekdayColour);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(kNames[column]));
    }
    painter.setPen(kGridColour);
    const int gridRight = m_layout.grid.left + calendar::kColumns * m_layout.cellWidth;
    const int gridBottom = m_layout.grid.top + calendar::kRows * m_layout.cellHeight;
    for (int column = 0; column <= calendar::kColumns; ++column) {
        // Lines are clamped to the last pixel so the edge borders stay visible; with grid.left 0,
        // width 210 and 30-pixel cells, the eighth line at 210 is drawn at 209.
        const int x = std::min(m_layout.grid.left + column * m_layout.cellWidth, w - 1);
        painter.drawLine(x, m_layout.grid.top, x, gridBottom);
    }
    for (int row = 0; row <= calendar::kRows; ++row) {
        const int y = std::min(m_layout.grid.top + row * m_layout.cellHeight, h - 1);
        painter.drawLine(m_layout.grid.left, y, gridRight, y);
    }
}

void CStaticCalendar::drawInto(QImage& target) const
{
    QPainter painter(&target);
    painter.drawImage(0, 0, m_background);
    painter.setFont(m_font);
    // first is the cell of day 1, so day d goes to cell first + d - 1; if first is 3, day 5 lands
    // in cell 7.
    const int lastDay = calendar::daysInMonth(m_year, m_month);
    const int first = calendar::weekdayOfFirst(m_year, m_month);
    for (int day = 1; day <= lastDay; ++day) {
        QColor colour = kDayColour;
        // The selection colour wins over the mark, and it applies only in the month where the
        // selection was made.
        if (m_month == m_selectedMonth && day == m_selectedDay) {
            colour = kSelectedColour;
        } else if (isMarked(day)) {
            colour = kMarkedColour;
        }
        painter.setPen(colour);
        const QRect cell = toQRect(calendar::cellRect(m_layout, first + day - 1));
        // %2d pads single digits with a space, so all day numbers keep one width.
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::asprintf("%2d", day));
    }
    painter.setPen(kTitleColour);
    painter.drawText(toQRect(m_layout.title), Qt::AlignCenter | Qt::TextSingleLine, titleText());
    painter.drawText(toQRect(m_layout.previous), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("<<"));
    painter.drawText(toQRect(m_layout.next), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral(">>"));
}

void CStaticCalendar::paintEvent(QPaintEvent*)
{
    if (m_offscreen.size() != size()) {
        m_offscreen = QImage(size(), QImage::Format_RGB32);
    }
    drawInto(m_offscreen);
    QPainter(this).drawImage(0, 0, m_offscreen);
}

void CStaticCalendar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // The arrows are tested before the grid, so clicking an arrow never selects a day.
    if (m_layout.next.contains(p.x(), p.y())) {
        stepMonth(1);
    } else if (m_layout.previous.contains(p.x(), p.y())) {
        stepMonth(-1);
    } else {
        // dayOfCell gives 0 outside the month. Only marked days can be selected; other clicks are
        // accepted and ignored.
        const int day = calendar::dayOfCell(m_year, m_month, calendar::cellAt(m_layout, p.x(), p.y()));
        if (day != 0 && isMarked(day)) {
            m_selectedMonth = m_month;
            m_selectedDay = day;
            // The selection is stored before notifying, so the owner's handler sees the new day.
            notify(vordel::msg::UM_CALENDAR_DAY);
            update();
        }
    }
    event->accept();
}

// Steps one month forward or back across year ends; the marks belong to the
// old month, so they are cleared before the owner is told.
void CStaticCalendar::stepMonth(int delta)
{
    // Callers pass only plus or minus one, so one wrap check each way is enough; December plus one
    // gives January of the next year.
    m_month += delta;
    if (m_month > 12) {
        m_month = 1;
        ++m_year;
    } else if (m_month < 1) {
        m_month = 12;
        --m_year;
    }
    clearMarks();
    update();
    notify(vordel::msg::UM_CALENDAR_MONTH);
}

void CStaticCalendar::notify(std::uint32_t message)
{
    // The callback, when set, runs before the signal, and any message other than UM_CALENDAR_MONTH
    // emits daySelected.
    if (m_notify) {
        m_notify(message);
    }
    if (message == vordel::msg::UM_CALENDAR_MONTH) {
        emit monthChanged();
    } else {
        emit daySelected();
    }
}

} // namespace viewer
