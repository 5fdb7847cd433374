#pragma once

#include "viewer/searchwidgets/CalendarMath.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace viewer {

// Month calendar of the search dialog: one month as a 7 x 6 grid of days,
// "<<" and ">>" squares to step months, and only days the owner marked (days
// with recorded events) can be picked.
//
// Notifications stand for messages sent synchronously to the owner:
// UM_CALENDAR_MONTH after the month changed, UM_CALENDAR_DAY after a day was
// picked. Both are delivered before the click handler returns, as
//  - a call of the notify target (setNotifyTarget) with the message number, and
//  - the signals monthChanged() / daySelected(); connect them with
//    Qt::DirectConnection (the default for receivers on the GUI thread).
// The receiver reads year(), month() and selectedDay() from the calendar.
class CStaticCalendar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 175;
    static constexpr int kHeight = 195;

    // Receives UM_CALENDAR_MONTH or UM_CALENDAR_DAY (wParam and lParam are 0).
    using NotifyTarget = std::function<void(std::uint32_t message)>;

    explicit CStaticCalendar(QWidget* parent = nullptr);

    // Moves the control to the rectangle (right and bottom outside) and
    // prepares regions, background and off-screen buffer for its size.
    void create(int x1, int y1, int x2, int y2);

    int year() const { return m_year; }
    int month() const { return m_month; }
    // Sets the month shown (month 1-12; others are ignored); call repaint after.
    void setYearMonth(int year, int month);

    int selectedMonth() const { return m_selectedMonth; }  // 0 = none
    int selectedDay() const { return m_selectedDay; }      // 0 = none

    // Marks: one flag per day 1-31 (index 0 is day 1).
    const std::array<bool, 31>& marks() const { return m_marks; }
    void setMarks(const std::array<bool, 31>& marks);
    void setMark(int day, bool marked);  // day 1-31, others ignored
    bool isMarked(int day) const;        // false outside 1-31
    void clearMarks();

    void setNotifyTarget(NotifyTarget target) { m_notify = std::move(target); }

    // The regions in use (for owners and tests that click on them).
    const calendar::Layout& layout() const { return m_layout; }

    // Title as shown: "  month  /  year  ", or year first where the system's
    // dates are written year-month-day.
    QString titleText() const;

    // Renders the current state as shown on the screen.
    QImage render() const;

    // Every colour the calendar writes text in (days, marked and selected
    // days, title, arrows, weekday names), and the black it writes them on.
    static std::vector<QColor> textColours();
    static QColor backgroundColour();

signals:
    void monthChanged();  // UM_CALENDAR_MONTH
    void daySelected();   // UM_CALENDAR_DAY

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void stepMonth(int delta);
    void notify(std::uint32_t message);
    void drawInto(QImage& target) const;

    int m_year = 2000;
    int m_month = 1;
    int m_selectedMonth = 0;
    int m_selectedDay = 0;
    std::array<bool, 31> m_marks{};
    NotifyTarget m_notify;
    calendar::Layout m_layout;
    QFont m_font;
    QImage m_background;  // black, weekday names, grid
    mutable QImage m_offscreen;
};

} // namespace viewer
