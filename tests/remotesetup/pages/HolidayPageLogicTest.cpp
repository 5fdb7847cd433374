// The record holiday page without widgets: the list from the recorder's
// table, the calendar's marks and clicks, DEL, DEL ALL, the 100-entry limit,
// UPDATE in list order, and dates refused before anything is sent.
#include "WorkerSession.h"

#include "remotesetup/pages/HolidayPageLogic.h"

#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;

namespace {

// Each table entry takes 8 bytes: the year as a u16 at offset 1, the month at 3 and the day at 4.
// The 800-byte writes below are therefore 100 entries.
constexpr std::size_t kEntrySize = 8;

std::uint32_t bit(int day)
{
    // For example, bit(25) is 1 << 25. The expected masks below always include bit 0 as well.
    return 1u << day;
}

class HolidayPageLogicTest : public ::testing::Test {
public:
    // Stores `dates` from entry 0 on.
    void store(const std::vector<HolidayDate>& dates)
    {
        // Only the year, month and day bytes of each entry are written. Every other byte keeps
        // whatever the scripted section already holds.
        auto& table = session.script->sections[SECTION_HOLIDAY];
        for (std::size_t i = 0; i < dates.size(); ++i) {
            vordel::putU16(&table[kEntrySize * i + 1], dates[i].year);
            table[kEntrySize * i + 3] = dates[i].month;
            table[kEntrySize * i + 4] = dates[i].day;
        }
    }
    std::unique_ptr<HolidayPageLogic> open(CalendarMonth today)
    {
        // The session logs in before the page is built. The page's clock is a lambda returning the
        // fixed month, so "today" is always the month each test passes.
        session.logIn();
        auto page = std::make_unique<HolidayPageLogic>(session, [today] { return today; });
        EXPECT_TRUE(page->fill());
        return page;
    }
    // The holidays of the last section written.
    std::vector<HolidayDate> written() const
    {
        // The last write is decoded through HolidayPageData's own buffer, so the sent section must
        // fit into data.bytes().
        HolidayPageData data;
        const auto& sent = session.script->writes.back().data;
        std::copy(sent.begin(), sent.end(), data.bytes().begin());
        return data.holidays();
    }

    WorkerSession session;
};

TEST_F(HolidayPageLogicTest, AThirdEntryWithYearZeroEndsTheListAndUpdateKeepsTwo)
{
    // Entry 2 has year 0, so the list ends there and 2026-03-03 after it is never read.
    store({{2008, 12, 25}, {2025, 1, 1}, {0, 3, 3}, {2026, 3, 3}});
    auto page = open({2024, 12});
    EXPECT_EQ(page->rows(), (std::vector<HolidayDate>{{2008, 12, 25}, {2025, 1, 1}}));
    EXPECT_EQ(page->shown(), (CalendarMonth{2024, 12}));
    // December is shown, so only the 25th is marked. The January holiday gets no mark.
    EXPECT_EQ(page->mask(), 1 | bit(25));
    EXPECT_FALSE(page->modified());

    // Choosing January moves the marks to the 1st. The page counts this as modified, which is what
    // lets UPDATE send.
    page->monthChosen(1);
    EXPECT_EQ(page->mask(), 1 | bit(1));
    EXPECT_TRUE(page->modified());
    EXPECT_EQ(page->update(), PageResult::Sending);
    ASSERT_EQ(session.script->writes.size(), std::size_t{1});
    // UPDATE writes all 100 entries, zeroing every unused one. The entries past the year-0 entry
    // are therefore gone from the recorder.
    std::vector<std::uint8_t> expected(800, 0);
    vordel::putU16(&expected[1], 2008);
    expected[3] = 12;
    expected[4] = 25;
    vordel::putU16(&expected[kEntrySize + 1], 2025);
    expected[kEntrySize + 3] = 1;
    expected[kEntrySize + 4] = 1;
    EXPECT_EQ(session.script->writes[0].data, expected);
}

TEST_F(HolidayPageLogicTest, ADayIsMarkedInItsMonthOfAnyYearAndAClickThereRemovesIt)
{
    store({{2008, 12, 25}, {2025, 1, 1}});
    auto page = open({2030, 12});
    // The 2008 Christmas holiday is marked in December 2030: marks match month and day only,
    // whatever the year.
    EXPECT_EQ(page->mask(), 1 | bit(25));
    // calendarClicked takes the calendar's new mask and returns the mask the calendar should show.
    // Losing bit 25 removes 2008-12-25.
    EXPECT_EQ(page->calendarClicked(1), 1u);  // the calendar unmarked the 25th
    EXPECT_EQ(page->rows(), (std::vector<HolidayDate>{{2025, 1, 1}}));
    EXPECT_TRUE(page->modified());

    // A newly marked day becomes a holiday of the month and year shown.
    EXPECT_EQ(page->calendarClicked(1 | bit(10)), 1 | bit(10));
    // The new date goes to the end of the list.
    EXPECT_EQ(page->rows(), (std::vector<HolidayDate>{{2025, 1, 1}, {2030, 12, 10}}));
}

TEST_F(HolidayPageLogicTest, AFullListRefusesANewDay)
{
    // One hundred distinct years, all on 1 March, fill the table, so every entry shares one mark.
    std::vector<HolidayDate> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back({static_cast<std::uint16_t>(2000 + i), 3, 1});
    store(hundred);
    auto page = open({2024, 3});
    ASSERT_EQ(page->rows().size(), std::size_t{100});
    EXPECT_EQ(page->mask(), 1 | bit(1));
    EXPECT_EQ(page->calendarClicked(1 | bit(1) | bit(2)), 1 | bit(1));  // the click is undone
    EXPECT_EQ(page->rows().size(), std::size_t{100});
    EXPECT_TRUE(page->modified());
    // Unmarking still works on a full list.
    EXPECT_EQ(page->calendarClicked(1), 1 | bit(1));  // 99 more holidays on March 1st
    EXPECT_EQ(page->rows().size(), std::size_t{99});
}

TEST_F(HolidayPageLogicTest, DelAndDelAll)
{
    store({{2024, 5, 6}, {2024, 6, 7}, {2023, 5, 20}});
    auto page = open({2024, 5});
    EXPECT_EQ(page->mask(), 1 | bit(6) | bit(20));

    // Neither index names a row, so nothing changes and the page stays unmodified.
    page->deleteRow(-1);  // nothing selected
    page->deleteRow(3);   // past the list
    EXPECT_EQ(page->rows().size(), std::size_t{3});
    EXPECT_FALSE(page->modified());

    page->deleteRow(1);  // June: the calendar's marks stay
    EXPECT_EQ(page->mask(), 1 | bit(6) | bit(20));
    EXPECT_TRUE(page->modified());
    // After the June row is gone, index 1 holds 20 May 2023. It was the only holiday on the 20th,
    // so that mark goes.
    page->deleteRow(1);  // 20 May 2023
    EXPECT_EQ(page->mask(), 1 | bit(6));
    EXPECT_EQ(page->rows(), (std::vector<HolidayDate>{{2024, 5, 6}}));

    // DEL ALL leaves only bit 0 in the mask, and UPDATE then sends an all-zero table.
    page->deleteAll();
    EXPECT_EQ(page->mask(), 1u);
    EXPECT_EQ(page->update(), PageResult::Sending);
    EXPECT_EQ(session.script->writes.back().data, std::vector<std::uint8_t>(800, 0));
}

TEST_F(HolidayPageLogicTest, UpdateWritesTheListsOrder)
{
    store({{2024, 1, 1}, {2024, 2, 2}, {2024, 3, 3}});
    auto page = open({2024, 1});
    // A permutation of the current rows is taken as the new list order.
    page->reorder({{2024, 3, 3}, {2024, 1, 1}, {2024, 2, 2}});
    page->reorder({{2024, 3, 3}});  // not the list's rows: ignored
    // Choosing a month marks the page modified, so the update goes out. written() then reads the
    // order that was sent.
    page->monthChosen(2);
    page->update();
    EXPECT_EQ(written(), (std::vector<HolidayDate>{{2024, 3, 3}, {2024, 1, 1}, {2024, 2, 2}}));
}

TEST_F(HolidayPageLogicTest, TheCalendarFollowsTheYearFrom1900)
{
    store({{2024, 2, 29}});
    auto page = open({2024, 2});
    // 1899 is below 1900 and is refused: the calendar keeps 2024 and nothing counts as modified.
    page->yearChanged(1899);
    EXPECT_EQ(page->calendarMonth(), (CalendarMonth{2024, 2}));
    EXPECT_FALSE(page->modified());
    page->yearChanged(1900);  // 1900 has no 29 February: the calendar shows that year
    EXPECT_EQ(page->calendarMonth(), (CalendarMonth{1900, 2}));
    EXPECT_TRUE(page->modified());
    EXPECT_EQ(page->mask(), 1 | bit(29));  // marks ignore the year
    // Marking the 28th adds a holiday in the year the calendar shows, 1900, not in the year of the
    // existing row.
    page->calendarClicked(1 | bit(29) | bit(28));
    EXPECT_EQ(page->rows().back(), (HolidayDate{1900, 2, 28}));
    EXPECT_EQ(page->calendarClicked(1 | bit(29) | bit(28) | bit(30)), 1 | bit(28) | bit(29));  // no 30 February
    // Every row left is a real date: 2024-02-29 is a leap day and 1900-02-28 exists.
    EXPECT_FALSE(page->firstImpossibleDate().has_value());
}

TEST_F(HolidayPageLogicTest, CellsAndBack)
{
    const HolidayDate date{2008, 12, 5};
    // The first cell is empty, month and day are padded to two digits, and the year follows.
    const std::vector<std::u16string> cells = HolidayPageLogic::cellsOf(date);
    EXPECT_EQ(cells, (std::vector<std::u16string>{u"", u"12", u"05", u"2008"}));
    EXPECT_EQ(HolidayPageLogic::fromCells(cells), date);
    // fromCells reads leniently: "3x" gives 3, an empty day gives 0, and a year of 30000 is kept
    // without any range check.
    EXPECT_EQ(HolidayPageLogic::fromCells({u"", u"3x", u"", u"30000"}), (HolidayDate{30000, 3, 0}));
    // The text is MM/DD/YYYY and is produced even for a date that does not exist.
    EXPECT_EQ(HolidayPageLogic::dateText({2025, 2, 29}), u"02/29/2025");
}

// A list holding a date the calendar lacks (from the recorder's table) is
// refused before anything is sent; the session goes on.
struct DateCase {
    const char* name;
    HolidayDate date;
    // sent is true when the date is real and UPDATE must write it.
    bool sent;
};

// Gives gtest the case name when it prints a failing parameter.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

class HolidayDateTest : public HolidayPageLogicTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(HolidayDateTest, ImpossibleDatesAreRefusedByThePage)
{
    const DateCase& c = GetParam();
    // The tested date goes in second, at index 1, so deleteRow(1) below removes exactly it.
    store({{2024, 7, 4}, c.date});
    auto page = open({2024, 7});
    ASSERT_EQ(page->rows().size(), std::size_t{2});
    // Changing the month marks the page modified so that update() tries to send.
    page->monthChosen(8);
    const PageResult result = page->update();
    if (c.sent) {
        EXPECT_EQ(result, PageResult::Sending);
        ASSERT_EQ(session.script->writes.size(), std::size_t{1});
        EXPECT_EQ(written().back(), c.date);
        return;
    }
    // A refused list writes no section and sends no APPLY packet. The result text names the date,
    // and the worker stays logged in.
    EXPECT_EQ(result, PageResult::NotSent);
    EXPECT_TRUE(session.script->writes.empty());
    EXPECT_TRUE(session.script->sentOfType(PACKET_APPLY).empty());
    EXPECT_EQ(page->resultText(), u"NOT SENT: HOLIDAY " + HolidayPageLogic::dateText(c.date) + u" IS NOT A DATE");
    EXPECT_NE(session.loggedInWorker(), nullptr);
    // Deleting it lets the rest go.
    page->deleteRow(1);
    EXPECT_EQ(page->update(), PageResult::Sending);
    EXPECT_EQ(written(), (std::vector<HolidayDate>{{2024, 7, 4}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HolidayDateTest,
    ::testing::Values(DateCase{"LeapDay2024", {2024, 2, 29}, true},
                      DateCase{"LeapDay2000", {2000, 2, 29}, true},
                      DateCase{"NoLeapDay2025", {2025, 2, 29}, false},
                      DateCase{"NoLeapDay1900", {1900, 2, 29}, false},
                      DateCase{"April31", {2025, 4, 31}, false},
                      DateCase{"December31", {2025, 12, 31}, true},
                      DateCase{"Month13", {2025, 13, 1}, false},
                      DateCase{"Day32", {2025, 1, 32}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
