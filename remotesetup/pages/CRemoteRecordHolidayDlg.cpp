/*
 * Builds the record holiday page's year spin box, month list, mini calendar, holiday list and two
 * delete buttons, and passes each of their signals to HolidayPageLogic before redrawing from it.
 * showList rebuilds the list from the logic's rows, and showMonth puts the shown year and month,
 * the calendar's month and its marked days back into the controls. A header click can sort the
 * list on its own, so takeListOrder reads the rows back and hands that order to the logic. It does
 * this after a sort, before a delete by row number and when values are collected.
 */
#include "remotesetup/pages/CRemoteRecordHolidayDlg.h"

#include "remotesetup/datetime/DateTimePageModel.h"
#include "remotesetup/pages/CFPSMiniCalendarCtrl.h"
#include "remotesetup/pages/HolidayPageLogic.h"

#include "widgets/CMagicList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vordel::remotesetup {
namespace {

// Fixed pixel rectangles: the year and month share one row at y 36, the calendar sits under them,
// and the list and its two buttons are to the right from x 300.
constexpr QRect kYearRect{24, 36, 96, 24};
constexpr QRect kMonthRect{128, 36, 80, 24};
constexpr QRect kCalendarRect{24, 68, 266, 236};
constexpr QRect kListRect{300, 36, 330, 268};
constexpr QRect kDeleteRect{300, 310, 80, 30};
constexpr QRect kDeleteAllRect{388, 310, 90, 30};

// The background colour fills both background arguments of setColours, and the fill colour fills
// both fill arguments of setSelectionColours.
const QColor kListText(0, 0, 128);
const QColor kListBackground(255, 251, 240);
const QColor kSelectedText(0, 0, 0);
const QColor kSelectedFill(192, 220, 192);

QStringList qStrings(const std::vector<std::u16string>& texts)
{
    QStringList list;
    for (const std::u16string& text : texts)
        list << QString::fromStdU16String(text);
    return list;
}

} // namespace

CRemoteRecordHolidayDlg::CRemoteRecordHolidayDlg(const SetupPageInfo& info, const SetupPageEnv& env,
                                                 QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<HolidayPageLogic>(env.session), parent),
      m_year(new QSpinBox(this)), m_month(new QComboBox(this)), m_calendar(new CFPSMiniCalendarCtrl(this)),
      m_list(new widgets::CMagicList(this)), m_delete(new QPushButton(this)), m_deleteAll(new QPushButton(this))
{
    m_year->setObjectName(QStringLiteral("Year3274"));
    m_year->setGeometry(kYearRect);
    m_year->setRange(HolidayPageLogic::kFirstYear, HolidayPageLogic::kLastYear);
    // The year changes through its arrows only; the keyboard focus stays off it.
    m_year->setFocusPolicy(Qt::NoFocus);
    // showMonth blocks this spin box's signals while it sets the value, so only the operator's
    // arrow clicks reach yearChanged.
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        holiday().yearChanged(year);
        showMonth();
    });

    m_month->setObjectName(QStringLiteral("Month3276"));
    m_month->setGeometry(kMonthRect);
    for (const std::string_view month : DateTimePageTexts::kMonths)
        m_month->addItem(QString::fromLatin1(month.data(), static_cast<qsizetype>(month.size())));
    connect(m_month, &QComboBox::activated, this, [this](int index) {
        // The list's index is zero-based and the logic's month is one-based: index 0 is month 1.
        holiday().monthChosen(index + 1);
        showMonth();
    });

    m_calendar->setObjectName(QStringLiteral("Calendar3272"));
    m_calendar->setGeometry(kCalendarRect);
    m_calendar->setMarking(true);
    QStringList headings;
    for (const std::string_view day : DateTimePageTexts::kWeekdays)
        headings << QString::fromLatin1(day.data(), static_cast<qsizetype>(day.size()));
    m_calendar->setWeekdayHeadings(headings);
    connect(m_calendar, &CFPSMiniCalendarCtrl::dayClicked, this, [this] {
        // The logic takes the calendar's marks after the click and returns the marks to show; the
        // list is then rebuilt from the logic's rows.
        m_calendar->setMarkedDays(holiday().calendarClicked(m_calendar->markedDays()));
        showList();
    });

    m_list->setObjectName(QStringLiteral("HolidayList3273"));
    m_list->setGeometry(kListRect);
    m_list->attach(widgets::CMagicList::kSortOnHeaderClick | widgets::CMagicList::kVerticalGridLines
                   | widgets::CMagicList::kHorizontalGridLines);
    m_list->setColours(kListText, kListBackground, kListBackground);
    m_list->setSelectionColours(kSelectedText, kSelectedFill, kSelectedFill);
    m_list->setShowSelectionAlways(true);
    m_list->insertColumns(QStringLiteral(" ,Month, Day, Year"), kColumnWidths);
    // After the list's own sorting (connected first): the logic keeps its order.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { takeListOrder(); });

    m_delete->setObjectName(QStringLiteral("Delete3277"));
    m_delete->setGeometry(kDeleteRect);
    m_delete->setAutoDefault(false);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // Reading the list's order first makes selectedRow, a row number in the list as shown,
        // name the same holiday in the logic's rows; showMonth then redraws the calendar's marks
        // from the logic.
        takeListOrder();
        holiday().deleteRow(m_list->selectedRow());
        showList();
        showMonth();
    });
    m_deleteAll->setObjectName(QStringLiteral("DeleteAll3278"));
    m_deleteAll->setGeometry(kDeleteAllRect);
    m_deleteAll->setAutoDefault(false);
    connect(m_deleteAll, &QPushButton::clicked, this, [this] {
        holiday().deleteAll();
        showList();
        showMonth();
    });
}

HolidayPageLogic& CRemoteRecordHolidayDlg::holiday()
{
    return logicAs<HolidayPageLogic>();
}

void CRemoteRecordHolidayDlg::showValues()
{
    m_delete->setText(skinText(holidayCaption::kDelete));
    m_deleteAll->setText(skinText(holidayCaption::kDeleteAll));
    showList();
    showMonth();
}

void CRemoteRecordHolidayDlg::collectValues()
{
    takeListOrder();
}

void CRemoteRecordHolidayDlg::showList()
{
    m_list->deleteAll();
    for (const HolidayDate& date : holiday().rows())
        m_list->addRow(qStrings(HolidayPageLogic::cellsOf(date)));
}

void CRemoteRecordHolidayDlg::showMonth()
{
    // The spin box and month list show shown(), while the calendar shows calendarMonth(); the two
    // are read from the logic separately.
    const CalendarMonth shown = holiday().shown();
    const CalendarMonth calendar = holiday().calendarMonth();
    {
        // Blocked so that setting the values does not call yearChanged and showMonth again; the
        // blockers end at the closing brace, before the calendar is set.
        const QSignalBlocker yearBlocker(m_year);
        const QSignalBlocker monthBlocker(m_month);
        m_year->setValue(shown.year);
        m_month->setCurrentIndex(shown.month - 1);
    }
    m_calendar->setMonth(calendar.year, calendar.month);
    m_calendar->setMarkedDays(holiday().mask());
}

void CRemoteRecordHolidayDlg::takeListOrder()
{
    std::vector<HolidayDate> rows;
    // Each row's texts go back through fromCells, the reverse of the cellsOf that showList used,
    // so the logic gets its own dates in the list's current order.
    for (int row = 0; row < m_list->rowTotal(); ++row) {
        std::vector<std::u16string> cells;
        for (const QString& text : m_list->rowTexts(row))
            cells.push_back(text.toStdU16String());
        rows.push_back(HolidayPageLogic::fromCells(cells));
    }
    holiday().reorder(std::move(rows));
}

} // namespace vordel::remotesetup
