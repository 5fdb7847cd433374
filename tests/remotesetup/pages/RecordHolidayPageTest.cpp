// The record holiday page in the connected setup window against the
// recorder simulator (offscreen): the list on CMagicList and the calendar
// with its marks, clicks that add and remove holidays, DEL, DEL ALL, the
// 100-entry limit, a header sort that UPDATE keeps, and a date the calendar
// lacks refused by the page before anything is sent.
#include "ConnectedPage.h"

#include "remotesetup/pages/CFPSMiniCalendarCtrl.h"
#include "remotesetup/pages/CRemoteRecordHolidayDlg.h"
#include "remotesetup/pages/HolidayPageLogic.h"

#include "common/ByteWriter.h"
#include "widgets/CMagicList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>

#include <ctime>

using namespace vordel::remotesetup;
using vordel::widgets::CMagicList;

namespace {

using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteRecordHolidayDlg, SetupPageId::RecordHoliday>;

// The section number under which the simulator keeps the holiday table.
constexpr std::uint32_t kHolidaySection = 5;

// The recorder's holiday table with `dates` from entry 0 on.
std::vector<std::uint8_t> table(const std::vector<HolidayDate>& dates)
{
    // Builds 800 bytes as 100 entries of 8 bytes. Entry i holds its year as a u16 at 8i+1, its
    // month at 8i+3 and its day at 8i+4. For example, entry 2 puts its year at 17, its month at 19
    // and its day at 20.
    vordel::ByteWriter out(800);
    for (std::size_t i = 0; i < dates.size(); ++i)
        out.u16(8 * i + 1, dates[i].year).u8(8 * i + 3, dates[i].month).u8(8 * i + 4, dates[i].day);
    return out.take();
}

// Decodes a section through the page's own data type, so stored bytes can be compared as dates.
// The section must not be longer than data.bytes(), or the copy would write past it.
std::vector<HolidayDate> holidaysOf(const std::vector<std::uint8_t>& section)
{
    HolidayPageData data;
    std::copy(section.begin(), section.end(), data.bytes().begin());
    return data.holidays();
}

// Joins each row's cells with '/'. The first column is empty, so a row reads "/01/01/2026".
QStringList rowsOf(const CMagicList& list)
{
    QStringList rows;
    for (int row = 0; row < list.rowTotal(); ++row)
        rows << list.rowTexts(row).join(QLatin1Char('/'));
    return rows;
}

void clickDay(CFPSMiniCalendarCtrl& calendar, int day)
{
    // Clicks the centre of the rectangle the calendar reports for that day.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.dayRect(day).center());
}

void chooseMonth(CRemoteRecordHolidayDlg& page, int month)
{
    page.monthList()->setCurrentIndex(month - 1);
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction. The
    // signal is emitted by hand so the page reacts as it would to a user's choice.
    emit page.monthList()->activated(month - 1);
}

// Reads the local year and month from the clock, because the page opens on the current month.
CalendarMonth thisMonth()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1};
}

} // namespace

class RecordHolidayPageTest : public QObject {
    Q_OBJECT
private slots:
    void thePageKeepsTheListAndTheCalendarTogether()
    {
        ConnectedPage p;
        QVERIFY(p.rig.started);
        // Stores three holidays out of date order. The list shows them in stored order as
        // month/day/year.
        QVERIFY(p.rig.store(kHolidaySection, table({{2026, 1, 1}, {2008, 12, 25}, {2026, 5, 5}})));
        QVERIFY(p.connect());
        auto* page = p.page;
        QCOMPARE(page->groupBox()->title(), QStringLiteral("HOLIDAY SETUP"));
        QCOMPARE(page->deleteButton()->text(), QStringLiteral("DEL"));
        QCOMPARE(page->deleteAllButton()->text(), QStringLiteral("DEL ALL"));
        CMagicList& list = *page->list();
        QCOMPARE(list.options(), 7u);
        QCOMPARE(list.textColour(), QColor(0, 0, 128));
        QCOMPARE(list.backgroundColour(), QColor(255, 251, 240));
        QCOMPARE(list.selectionFillColour(), QColor(192, 220, 192));
        QCOMPARE(list.columnTotal(), 4);
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Month"));
        QCOMPARE(list.header()->sectionSize(3), 84);
        QCOMPARE(rowsOf(list), QStringList({QStringLiteral("/01/01/2026"), QStringLiteral("/12/25/2008"),
                                            QStringLiteral("/05/05/2026")}));
        QCOMPARE(page->yearSpin()->minimum(), 1900);
        QCOMPARE(page->yearSpin()->maximum(), 30000);
        QCOMPARE(page->yearSpin()->focusPolicy(), Qt::NoFocus);
        const CalendarMonth today = thisMonth();
        QCOMPARE(page->yearSpin()->value(), today.year);
        QCOMPARE(page->monthList()->count(), 12);
        QCOMPARE(page->monthList()->itemText(0), QStringLiteral("Jan"));
        QCOMPARE(page->monthList()->currentIndex(), today.month - 1);
        // Nothing has been edited right after the page loads, so UPDATE starts disabled.
        QVERIFY(!page->updateButton()->isEnabled());

        // December of any year marks Christmas; clicking it there removes 2008's.
        CFPSMiniCalendarCtrl& calendar = *page->calendar();
        chooseMonth(*page, 12);
        QCOMPARE(calendar.month(), 12);
        // Bit d stands for day d, so bit 25 is the 25th. Bit 0 is set in every mark set this test
        // checks.
        QCOMPARE(calendar.markedDays(), 1u | (1u << 25));
        QVERIFY(page->updateButton()->isEnabled());
        // Clicking a marked day removes that holiday. The 2008 entry goes, and the list drops from
        // 3 rows to 2.
        clickDay(calendar, 25);
        QCOMPARE(list.rowTotal(), 2);
        QCOMPARE(calendar.markedDays(), 1u);

        // New holidays in February 2024 (a leap year), in the year the spin shows.
        page->yearSpin()->setValue(2024);
        chooseMonth(*page, 2);
        QCOMPARE(calendar.year(), 2024);
        // The 29th exists only because 2024 is a leap year. The new rows are appended in click
        // order, so the 14th becomes row 3.
        clickDay(calendar, 29);
        clickDay(calendar, 14);
        QCOMPARE(calendar.markedDays(), 1u | (1u << 14) | (1u << 29));
        QCOMPARE(list.rowTotal(), 4);
        QCOMPARE(list.rowTexts(3), QStringList({QString(), QStringLiteral("02"), QStringLiteral("14"), QStringLiteral("2024")}));
        p.rig.grab(QStringLiteral("holiday-entries"), page);

        // DEL takes the selected row; the calendar loses its mark.
        list.selectRow(2);
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        QCOMPARE(list.rowTotal(), 3);
        QCOMPARE(calendar.markedDays(), 1u | (1u << 14));

        // A header click sorts by month; UPDATE writes that order.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionPosition(1) + 20, list.header()->height() / 2));
        QCOMPARE(list.sortColumn(), 1);
        QCOMPARE(list.cell(1, 0), QStringLiteral("01"));
        QCOMPARE(list.cell(1, 2), QStringLiteral("05"));
        p.rig.grab(QStringLiteral("holiday-sorted"), page);
        QVERIFY(p.update());
        // UPDATE stores the rows in the sorted order, not in the order they were added. Both the
        // decoded dates and the raw bytes are checked.
        const std::vector<HolidayDate> expected{{2026, 1, 1}, {2024, 2, 14}, {2026, 5, 5}};
        QVERIFY(holidaysOf(p.rig.stored(kHolidaySection)) == expected);
        QVERIFY(p.rig.stored(kHolidaySection) == table(expected));

        // After a reconnect the list shows the order read back from the recorder.
        QVERIFY(p.reconnect());
        QCOMPARE(rowsOf(*page->list()), QStringList({QStringLiteral("/01/01/2026"), QStringLiteral("/02/14/2024"),
                                                     QStringLiteral("/05/05/2026")}));

        // DEL ALL and UPDATE: an empty table.
        QTest::mouseClick(page->deleteAllButton(), Qt::LeftButton);
        QCOMPARE(list.rowTotal(), 0);
        QCOMPARE(calendar.markedDays(), 1u);
        QVERIFY(p.rig.update(page));
        // An empty list is stored as the full 800 bytes, all zero.
        QVERIFY(p.rig.stored(kHolidaySection) == std::vector<std::uint8_t>(800, 0));
    }

    void aFullListTakesNoMoreDays()
    {
        ConnectedPage p;
        std::vector<HolidayDate> hundred;
        // Fills all 100 entries with June 1 of the years 1950 to 2049, so the table is full.
        for (int i = 0; i < 100; ++i)
            hundred.push_back({static_cast<std::uint16_t>(1950 + i), 6, 1});
        QVERIFY(p.rig.store(kHolidaySection, table(hundred)));
        QVERIFY(p.connect());
        auto* page = p.page;
        QCOMPARE(page->list()->rowTotal(), 100);
        chooseMonth(*page, 6);
        // June 2 would be the 101st entry, so the page refuses it. The list stays at 100 rows.
        clickDay(*page->calendar(), 2);
        QCOMPARE(page->list()->rowTotal(), 100);
        QCOMPARE(page->calendar()->markedDays(), 1u | (1u << 1));  // the click is undone
        p.rig.grab(QStringLiteral("holiday-full"), page);
    }

    void aDateTheCalendarLacksIsRefusedBeforeAnythingIsSent()
    {
        ConnectedPage p;
        // 2025 is not a leap year, so 02/29/2025 is a date the calendar lacks.
        QVERIFY(p.rig.store(kHolidaySection, table({{2024, 7, 4}, {2025, 2, 29}})));
        QVERIFY(p.connect());
        auto* page = p.page;
        chooseMonth(*page, 7);
        // Records the simulator's count of stored menu writes, so the test can prove that the
        // refused UPDATE sent nothing.
        const auto stored = p.rig.sim->stats().menuWritesStored;
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        QCOMPARE(page->resultLine()->text(), QStringLiteral("NOT SENT: HOLIDAY 02/29/2025 IS NOT A DATE"));
        // The refusal message must fit within the width of the result line.
        QVERIFY(page->resultLine()->fontMetrics().horizontalAdvance(page->resultLine()->text())
                < page->resultLine()->width());
        QCOMPARE(p.rig.sim->stats().menuWritesStored, stored);
        // A refused UPDATE leaves the session logged in.
        QVERIFY(p.rig.window->control().loggedInWorker() != nullptr);
        p.rig.grab(QStringLiteral("holiday-refused"), page);

        // Removing the bad date (row 1) lets the next UPDATE through, and only 07/04/2024 is
        // stored.
        page->list()->selectRow(1);
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        QVERIFY(p.update());
        QVERIFY(holidaysOf(p.rig.stored(kHolidaySection)) == std::vector<HolidayDate>({{2024, 7, 4}}));
    }
};

QTEST_MAIN(RecordHolidayPageTest)
#include "RecordHolidayPageTest.moc"
