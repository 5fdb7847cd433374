#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <cstdint>

namespace vordel::remotesetup {

// The setup pages' small month calendar: a title with the month and year,
// the weekday headings and the days of one month in six week rows. It shows
// a selected day and a mask of marked days (bit d for day d). A click on a
// day selects it; in marking mode it also toggles the day in the mask. After
// a click the calendar tells its page (dayClicked), which then reads the
// selected day or the mask.
class CFPSMiniCalendarCtrl final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 26;
    static constexpr int kHeadingHeight = 22;
    static constexpr int kWeekRows = 6;

    explicit CFPSMiniCalendarCtrl(QWidget* parent = nullptr);

    // Shows `month` (1..12) of `year`; the selected day is kept within the month.
    void setMonth(int year, int month);
    int year() const { return m_year; }
    int month() const { return m_month; }
    void setSelectedDay(int day);
    int selectedDay() const { return m_selectedDay; }
    void setMarkedDays(std::uint32_t mask) { m_marked = mask; update(); }
    std::uint32_t markedDays() const { return m_marked; }
    // Seven headings, Sunday first.
    void setWeekdayHeadings(const QStringList& headings);
    // In marking mode a click toggles the day's mark.
    void setMarking(bool on) { m_marking = on; }

    // The day shown at `point`, 0 when there is none.
    int dayAt(const QPoint& point) const;
    // Where day `day` is drawn (empty for a day the month lacks).
    QRect dayRect(int day) const;

signals:
    // A day was clicked (selected, and in marking mode toggled).
    void dayClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int daysInShownMonth() const;
    // Column (0 Sunday) of the month's first day.
    int firstColumn() const;
    QRectF cellRect(int row, int column) const;
    qreal columnWidth() const { return width() / 7.0; }
    qreal rowHeight() const { return (height() - kTitleHeight - kHeadingHeight) / qreal(kWeekRows); }

    int m_year = 2000;
    int m_month = 1;
    int m_selectedDay = 1;
    std::uint32_t m_marked = 0;
    bool m_marking = false;
    QStringList m_headings;
};

} // namespace vordel::remotesetup
