#include "widgets/CellTextFit.h"
#include "widgets/MagicListRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using vordel::widgets::cellTextMargin;
using vordel::widgets::fitCellText;
using vordel::widgets::leadingNumber;
using vordel::widgets::MagicListRows;
using vordel::widgets::SortOrder;

// A list of one or two columns holding `texts` in column 0; each row's
// parameter is its original index so that tests can see rows travel whole.
MagicListRows listOf(const std::vector<std::u16string>& texts, int columns = 2)
{
    MagicListRows rows;
    for (int i = 0; i < columns; ++i)
        rows.appendColumn();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = rows.appendRow({texts[i], u"row" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))});
        rows.row(row).param = static_cast<std::intptr_t>(i);
        rows.row(row).image = static_cast<int>(i) * 10;
        rows.row(row).state = static_cast<std::uint32_t>(i);
    }
    return rows;
}

std::vector<std::u16string> column0(const MagicListRows& rows)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < rows.rowCount(); ++i)
        texts.emplace_back(rows.cell(i, 0));
    return texts;
}

struct SortCase {
    const char* name;
    std::vector<std::u16string> cells;
    bool numeric;
    SortOrder order;
    std::vector<std::u16string> expected;
};

class MagicListSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(MagicListSortTest, OrdersRowsAndCarriesThemWhole)
{
    const SortCase& c = GetParam();
    MagicListRows rows = listOf(c.cells);
    const std::vector<int> origin = c.numeric ? rows.sortByNumber(0, c.order) : rows.sortByText(0, c.order);
    EXPECT_EQ(column0(rows), c.expected);
    ASSERT_EQ(origin.size(), c.cells.size());
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Every row kept its other column, image, parameter and state, and origin says where it came from.
        const auto old = static_cast<std::size_t>(origin[static_cast<std::size_t>(i)]);
        EXPECT_EQ(rows.row(i).param, static_cast<std::intptr_t>(old));
        EXPECT_EQ(rows.row(i).image, static_cast<int>(old) * 10);
        EXPECT_EQ(rows.row(i).state, old);
        EXPECT_EQ(rows.cell(i, 0), c.cells[old]);
        EXPECT_EQ(rows.cell(i, 1), u"row" + std::u16string(1, static_cast<char16_t>(u'A' + old % 26)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MagicListSortTest,
    ::testing::Values(
        SortCase{"UpperCaseBeforeLowerCase", {u"b", u"A", u"a"}, false, SortOrder::Ascending, {u"A", u"a", u"b"}},
        SortCase{"TextDescending", {u"b", u"A", u"a"}, false, SortOrder::Descending, {u"b", u"a", u"A"}},
        SortCase{"TextOfNumbersSortsByCharacters", {u"10", u"9", u"100"}, false, SortOrder::Ascending,
                 {u"10", u"100", u"9"}},
        SortCase{"NumbersByValue", {u"10", u"9", u"100"}, true, SortOrder::Ascending, {u"9", u"10", u"100"}},
        SortCase{"NumbersDescending", {u"10", u"9", u"100"}, true, SortOrder::Descending, {u"100", u"10", u"9"}},
        SortCase{"CellsWithoutNumberCountAsZero", {u"5", u"x", u"-3", u" 7a"}, true, SortOrder::Ascending,
                 {u"-3", u"x", u"5", u" 7a"}},
        // Code units, not code points: U+FF01 (0xFF01) sorts after a surrogate pair (0xD83D ...).
        SortCase{"Utf16CodeUnits", {u"\uFF01", u"\U0001F600", u"z"}, false, SortOrder::Ascending,
                 {u"z", u"\U0001F600", u"\uFF01"}},
        SortCase{"HangulAfterLatin", {u"\uC11C\uC6B8", u"Busan", u"\uBD80\uC0B0"}, false, SortOrder::Ascending,
                 {u"Busan", u"\uBD80\uC0B0", u"\uC11C\uC6B8"}},
        SortCase{"OneRow", {u"only"}, false, SortOrder::Ascending, {u"only"}},
        SortCase{"NoRows", {}, false, SortOrder::Ascending, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MagicListRows, EqualKeysAreNeverSwapped)
{
    // With every key equal the quicksort compares but never swaps, so the rows keep their order.
    MagicListRows rows = listOf({u"same", u"same", u"same", u"same", u"same"});
    const std::vector<int> origin = rows.sortByText(0, SortOrder::Ascending);
    EXPECT_EQ(origin, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MagicListRows, SortsOnlyTheGivenRangeAndIgnoresMissingColumns)
{
    MagicListRows rows = listOf({u"e", u"d", u"c", u"b", u"a"});
    rows.sortByText(0, SortOrder::Ascending, 1, 3);
    EXPECT_EQ(column0(rows), (std::vector<std::u16string>{u"e", u"b", u"c", u"d", u"a"}));

    const std::vector<int> untouched = rows.sortByText(7, SortOrder::Ascending);
    EXPECT_EQ(untouched, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(column0(rows), (std::vector<std::u16string>{u"e", u"b", u"c", u"d", u"a"}));
}

// 10,000 rows with many repeated keys: the result is ordered and a
// permutation of the input, in both directions and both kinds of key.
TEST(MagicListRows, SortsTenThousandRows)
{
    std::mt19937 random(20260115);
    std::vector<std::u16string> texts;
    for (int i = 0; i < 10000; ++i) {
        const std::string value = std::to_string(static_cast<int>(random() % 3000) - 500);
        texts.push_back(std::u16string(1, static_cast<char16_t>(u'A' + random() % 52)) + u"-"
                        + std::u16string(value.begin(), value.end()));
    }
    for (const bool numeric : {false, true}) {
        for (const SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
            MagicListRows rows = listOf(texts, 2);
            for (int i = 0; i < rows.rowCount(); ++i)  // column 1 holds the number alone
                rows.setCell(i, 1, texts[static_cast<std::size_t>(i)].substr(2));
            const int column = numeric ? 1 : 0;
            const std::vector<int> origin =
                numeric ? rows.sortByNumber(column, order) : rows.sortByText(column, order);
            std::vector<int> seen = origin;
            std::sort(seen.begin(), seen.end());
            for (int i = 0; i < 10000; ++i)
                ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
            for (int i = 1; i < rows.rowCount(); ++i) {
                const auto a = rows.cell(i - 1, column);
                const auto b = rows.cell(i, column);
                if (numeric) {
                    const int x = leadingNumber(a);
                    const int y = leadingNumber(b);
                    ASSERT_TRUE(order == SortOrder::Ascending ? x <= y : x >= y) << i;
                } else {
                    ASSERT_TRUE(order == SortOrder::Ascending ? a <= b : a >= b) << i;
                }
                ASSERT_EQ(rows.row(i).param, origin[static_cast<std::size_t>(i)]);
            }
        }
    }
}

TEST(MagicListRows, RowHelpersIgnoreRowsAndColumnsOutsideTheList)
{
    MagicListRows rows = listOf({u"a", u"b"});
    EXPECT_FALSE(rows.setCell(2, 0, u"x"));
    EXPECT_FALSE(rows.setCell(0, 2, u"x"));
    EXPECT_FALSE(rows.setCell(-1, 0, u"x"));
    EXPECT_FALSE(rows.removeRow(5));
    EXPECT_EQ(rows.cell(9, 0), u"");
    EXPECT_EQ(rows.findRow(u"b", 0), 1);
    EXPECT_EQ(rows.findRow(u"B", 0), -1);  // exact match only
    EXPECT_EQ(rows.findRow(u"b", 5), -1);
    // Extra cells are dropped, missing ones are empty; a new column adds an empty cell to every row.
    const int row = rows.appendRow({u"1", u"2", u"3"});
    EXPECT_EQ(rows.row(row).cells.size(), 2u);
    rows.appendColumn();
    EXPECT_EQ(rows.cell(0, 2), u"");
    EXPECT_TRUE(rows.setCell(0, 2, u"z"));
    EXPECT_EQ(rows.cell(0, 2), u"z");
}

struct NumberCase {
    std::u16string text;
    int expected;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheLeadingDecimalNumber)
{
    EXPECT_EQ(leadingNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cells, LeadingNumberTest,
                         ::testing::Values(NumberCase{u"50000", 50000}, NumberCase{u"  42abc", 42},
                                           NumberCase{u"-17", -17}, NumberCase{u"+8", 8}, NumberCase{u"abc", 0},
                                           NumberCase{u"", 0}, NumberCase{u"-", 0},
                                           NumberCase{u"99999999999", 2147483647},
                                           NumberCase{u"-99999999999", -2147483647 - 1}));

// Each character 10 pixels wide, "..." measured as 9 pixels.
int fakeWidth(std::u16string_view text)
{
    return text == u"..." ? 9 : static_cast<int>(text.size()) * 10;
}

struct FitCase {
    const char* name;
    std::u16string text;
    int cellWidth;
    int column;
    std::u16string expected;
};

class CellTextFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(CellTextFitTest, CutsWithAnEllipsis)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(fitCellText(c.text, c.cellWidth, cellTextMargin(c.column), fakeWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellTextFitTest,
    ::testing::Values(
        // Whole when text + margin fits: 60 + 4 <= 64 in column 0, 60 + 12 > 64 in column 1.
        FitCase{"FitsExactlyInFirstColumn", u"abcdef", 64, 0, u"abcdef"},
        // Column 1, 64 pixels: room = 64 - 12 - 9 + 20 = 63, so 6 characters would fit, but at most length - 2 = 4.
        FitCase{"AtMostLengthLessTwo", u"abcdef", 64, 1, u"abcd..."},
        // Column 1, 30 pixels: room = 29, two characters (20) fit.
        FitCase{"LongTextInNarrowColumn", u"192.168.100.200", 30, 1, u"19..."},
        // Column 1, 15 pixels: room = 14, one character fits.
        FitCase{"OneCharacterFits", u"abcdef", 15, 1, u"a..."},
        // Column 1, 8 pixels: room = 7, not even one character.
        FitCase{"NothingFitsShowsTwoDots", u"abcdef", 8, 1, u".."},
        // Too short to cut: length - 2 leaves no prefix.
        FitCase{"TwoCharactersThatDoNotFit", u"ab", 10, 1, u".."},
        FitCase{"EmptyText", u"", 0, 0, u""},
        // A prefix never splits a surrogate pair: "x" + U+1F600 + "yz" in 30 pixels: room 29, two units
        // would end on a high surrogate, so one unit.
        FitCase{"KeepsSurrogatePairsWhole", u"x\U0001F600yz", 30, 1, u"x..."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
