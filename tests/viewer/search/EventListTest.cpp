/*
 * Tests the event list's pure helpers: how many pages a record count makes, which page a page key
 * leads to given the typed page number, and how a buffer of raw event records becomes display rows
 * with zone-adjusted times. Paging runs as parameterized cases whose PrintTo and name generators
 * label each case in the output. Row conversion is checked against records built by the shared
 * test support, including unknown event types and a buffer ending in a partial record.
 */
#include "SearchTestSupport.h"

#include "viewer/search/EventListRows.h"
#include "viewer/search/EventPaging.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

using EventPaging::PageKey;
using EventPaging::PageTurn;

struct PageCountCase {
    std::uint32_t records;
    int pages;

    // Labels a parameter by its record count in test output instead of as raw bytes.
    friend void PrintTo(const PageCountCase& c, std::ostream* os) { *os << c.records << " records"; }
};

class EventManagerPageCount : public ::testing::TestWithParam<PageCountCase> {};

TEST_P(EventManagerPageCount, HundredEventsAPageAndOneMore)
{
    // One page per hundred records plus one, so 0 and 99 give 1 page, 100 and 199 give 2, 250
    // gives 3, and 300 gives 4. An exact multiple of 100 still adds a page.
    EXPECT_EQ(EventPaging::pageCount(GetParam().records), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventManagerPageCount,
                         ::testing::Values(PageCountCase{0, 1}, PageCountCase{99, 1}, PageCountCase{100, 2},
                                           PageCountCase{199, 2}, PageCountCase{250, 3}, PageCountCase{300, 4}));

// `typed` is the number in the page field, `current` the page shown, `count` the number of pages.
// `expected` holds the new page and whether it differs from `current`.
struct TurnCase {
    const char* name;
    PageKey key;
    int typed;
    int current;
    int count;
    PageTurn expected;

    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class EventManagerPaging : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EventManagerPaging, TurnsTheTypedPageWithinTheCount)
{
    const TurnCase& c = GetParam();
    EXPECT_EQ(EventPaging::turnPage(c.key, c.typed, c.current, c.count), c.expected);
}

// From the cases: Enter goes to the typed page, reading 0 or below as 1 and clamping above
// `count`. Previous and Next step from `current` only when the typed number equals it; any other
// typed number is taken like Enter (0 becomes 1, 8 becomes 3 of 3). A turn that would leave the
// range stays put and reports no change.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventManagerPaging,
    ::testing::Values(
        TurnCase{"EnterZeroOnFirstPageShowsOne", PageKey::Enter, 0, 1, 3, {1, false}},
        TurnCase{"EnterZeroOnLaterPageGoesToOne", PageKey::Enter, 0, 2, 3, {1, true}},
        TurnCase{"EnterTypedPage", PageKey::Enter, 2, 1, 3, {2, true}},
        TurnCase{"EnterAboveCountClamped", PageKey::Enter, 7, 1, 3, {3, true}},
        TurnCase{"EnterAboveCountOnLastPageStays", PageKey::Enter, 9, 3, 3, {3, false}},
        TurnCase{"EnterNegativeReadAsOne", PageKey::Enter, -4, 2, 3, {1, true}},
        TurnCase{"PreviousOnFirstPageStays", PageKey::Previous, 1, 1, 3, {1, false}},
        TurnCase{"PreviousStepsBack", PageKey::Previous, 3, 3, 3, {2, true}},
        TurnCase{"PreviousWithZeroTypedTakesOne", PageKey::Previous, 0, 2, 3, {1, true}},
        TurnCase{"PreviousWithOtherTypedTakesIt", PageKey::Previous, 3, 1, 3, {3, true}},
        TurnCase{"PreviousWithTypedAboveCountClamped", PageKey::Previous, 8, 1, 3, {3, true}},
        TurnCase{"NextStepsForward", PageKey::Next, 1, 1, 3, {2, true}},
        TurnCase{"NextOnLastPageStays", PageKey::Next, 3, 3, 3, {3, false}},
        TurnCase{"NextOnOnlyPageStays", PageKey::Next, 1, 1, 1, {1, false}},
        TurnCase{"NextWithOtherTypedTakesIt", PageKey::Next, 2, 3, 3, {2, true}},
        TurnCase{"NextWithZeroTypedTakesOne", PageKey::Next, 0, 2, 3, {1, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventManagerRows, RowsShowNumberChannelTypeKeyAndDisplayTime)
{
    std::vector<std::uint8_t> page;
    const auto add = [&page](const std::vector<std::uint8_t>& record) {
        page.insert(page.end(), record.begin(), record.end());
    };
    // Arguments are recorder time, then number, channel and event type. Types 3 and 255 are not
    // named types and show as "NO EVENT".
    add(test::eventBytes({2008, 5, 31, 23, 30, 5}, 0, 0, EventRecord::kLoss));
    add(test::eventBytes({2008, 5, 1, 0, 0, 0}, 1, 15, EventRecord::kAlarm));
    add(test::eventBytes({2008, 2, 28, 23, 59, 59}, 2, 3, EventRecord::kMotion));
    add(test::eventBytes({2008, 5, 1, 0, 0, 0}, 3, 255, 3));
    add(test::eventBytes({2008, 5, 1, 0, 0, 0}, 4, 0, 255));

    // With a 60-minute zone, times move forward an hour and can cross a day or month: 2008/05/31
    // 23:30:05 becomes 2008/06/01 00:30:05, and 02/28 23:59:59 becomes 02/29 because 2008 is a
    // leap year. Channel 255 shows as "256".
    const auto rows = eventListRows(page, 5, test::zoneRules(60));

    const std::vector<EventListRow> expected{
        {"1", "1", "LOSS", "2008/06/01 00:30:05"},
        {"2", "16", "ALARM", "2008/05/01 01:00:00"},
        {"3", "4", "MOTION", "2008/02/29 00:59:59"},
        {"4", "256", "NO EVENT", "2008/05/01 01:00:00"},
        {"5", "1", "NO EVENT", "2008/05/01 01:00:00"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(EventManagerRows, RowCountIsBoundedByThePage)
{
    const auto record = test::eventBytes({2008, 5, 1, 0, 0, 0}, 0);
    std::vector<std::uint8_t> page(record);
    // Twenty more bytes make a second record that is cut short.
    page.insert(page.end(), record.begin(), record.begin() + 20);  // a partial second record

    // Rows are limited by whole records in the buffer: a count of 100 still yields one row, a
    // negative count yields none, and an empty buffer yields none.
    EXPECT_EQ(eventListRows(page, 100, TimeManager{}).size(), 1u);
    EXPECT_TRUE(eventListRows(page, -1, TimeManager{}).empty());
    EXPECT_TRUE(eventListRows({}, 3, TimeManager{}).empty());
}

} // namespace
} // namespace viewer
