/*
 * Checks the pure helpers behind the search widgets: calendar arithmetic and layout, the slider's
 * mapping between position and thumb-centre pixel, and conversion of platform bitmaps to QImage.
 * Parameterised suites feed a table of cases to a single check, and plain tests cover edge cases
 * and round trips. The tests share no state, so they can run in any order.
 */
#include "viewer/searchwidgets/BitmapImage.h"
#include "viewer/searchwidgets/CalendarMath.h"
#include "viewer/searchwidgets/SliderMath.h"

#include <gtest/gtest.h>

namespace {

using namespace viewer;

// ---- calendar dates ------------------------------------------------------

struct MonthCase {
    // Gregorian year. The table reaches back to year 1, where 1 January is a Monday (weekday 1).
    int year;
    int month;
    int weekdayOfFirst;  // 0 Sunday
    int days;
};

class SearchWidgetsMonthTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(SearchWidgetsMonthTest, FirstWeekdayAndLength)
{
    const MonthCase c = GetParam();
    // Both helpers take a 1-based month. Each row checks the weekday of the 1st and the month's
    // length together.
    EXPECT_EQ(calendar::weekdayOfFirst(c.year, c.month), c.weekdayOfFirst);
    EXPECT_EQ(calendar::daysInMonth(c.year, c.month), c.days);
}

// The rows cover the Gregorian leap rules and a year boundary. For example, 1 Dec 2008 is a Monday
// (1), and December has 31 days, so 1 Jan 2009 is (1 + 31) % 7 = 4, a Thursday.
INSTANTIATE_TEST_SUITE_P(Months, SearchWidgetsMonthTest,
    ::testing::Values(MonthCase{2008, 2, 5, 29},  // Friday, leap year
        MonthCase{2100, 2, 1, 28},                // divisible by 100: not leap
        MonthCase{2000, 2, 2, 29},                // divisible by 400: leap
        MonthCase{2400, 2, 2, 29}, MonthCase{1900, 2, 4, 28}, MonthCase{1, 1, 1, 31},
        MonthCase{2008, 12, 1, 31}, MonthCase{2009, 1, 4, 31}, MonthCase{2026, 1, 4, 31},
        MonthCase{2026, 4, 3, 30}));

TEST(SearchWidgetsCalendarMath, MonthOutsideRangeHasNoDays)
{
    // A month outside 1 to 12 gives a length of 0 rather than an error.
    EXPECT_EQ(calendar::daysInMonth(2008, 0), 0);
    EXPECT_EQ(calendar::daysInMonth(2008, 13), 0);
}

TEST(SearchWidgetsCalendarMath, DaysSinceYearOneCountsLeapDays)
{
    // The count is zero-based from 1 Jan of year 1. Year 4 is a leap year, so reaching 1 Jan of
    // year 5 takes 4 * 365 + 1 = 1461 days.
    EXPECT_EQ(calendar::daysSinceYearOne(1, 1, 1), 0);
    EXPECT_EQ(calendar::daysSinceYearOne(2, 1, 1), 365);
    EXPECT_EQ(calendar::daysSinceYearOne(5, 1, 1), 4 * 365 + 1);  // year 4 is leap
    EXPECT_EQ(calendar::daysSinceYearOne(5, 1, 1) - calendar::daysSinceYearOne(4, 1, 1), 366);
    EXPECT_EQ(calendar::daysSinceYearOne(2008, 3, 1) - calendar::daysSinceYearOne(2008, 2, 1), 29);
}

TEST(SearchWidgetsCalendarMath, RegionsOfTheDialogSize)
{
    // The previous and next buttons are 27-pixel squares in the top corners, with the title
    // between them. The grid starts below two 27-pixel rows (27 * 2 = 54). The cell width is 175 /
    // 7 = 25, and the cell height is (195 - 54) / 6 = 23 truncated, which leaves 3 spare pixels.
    // Cell 8 is row 1, column 1, so it spans x 25 to 50 and y 77 to 100, with right and bottom
    // edges exclusive.
    const calendar::Layout l = calendar::layoutFor(175, 195);
    EXPECT_EQ(l.previous, (platform::Rect{0, 0, 27, 27}));
    EXPECT_EQ(l.next, (platform::Rect{148, 0, 175, 27}));
    EXPECT_EQ(l.title, (platform::Rect{27, 0, 148, 27}));
    EXPECT_EQ(l.grid, (platform::Rect{0, 54, 175, 195}));
    EXPECT_EQ(l.cellWidth, 25);
    EXPECT_EQ(l.cellHeight, 23);
    EXPECT_EQ(calendar::cellRect(l, 8), (platform::Rect{25, 77, 50, 100}));
}

struct HitCase {
    int x;
    int y;
    int cell;
};

class SearchWidgetsCellTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(SearchWidgetsCellTest, CellUnderPoint)
{
    const HitCase c = GetParam();
    // cellAt gives -1 for any point outside the whole cells. Right edges are exclusive, so x = 175
    // misses. Point (174, 191) is column 174 / 25 = 6 and row (191 - 54) / 23 = 5, which is cell 5
    // * 7 + 6 = 41.
    EXPECT_EQ(calendar::cellAt(calendar::layoutFor(175, 195), c.x, c.y), c.cell) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Points, SearchWidgetsCellTest,
    ::testing::Values(HitCase{0, 54, 0}, HitCase{24, 76, 0}, HitCase{25, 77, 8}, HitCase{174, 54, 6},
        HitCase{174, 191, 41},                   // last pixel of the last whole cell
        HitCase{10, 53, -1},                     // weekday row
        HitCase{80, 10, -1},                     // title
        HitCase{10, 192, -1},                    // below the sixth row (6 * 23 = 138 of 141)
        HitCase{175, 60, -1}, HitCase{-1, 60, -1}));

TEST(SearchWidgetsCalendarMath, DayOfCellInFebruary2008)
{
    // A cell shows day (cell - weekday of the 1st + 1), or 0 when that falls outside the month or
    // the cell lies outside 0 to 41. February 2008 starts on a Friday (5), so cell 5 is day 1 and
    // cell 33 = 5 + 28 is day 29.
    EXPECT_EQ(calendar::dayOfCell(2008, 2, 4), 0);   // Thursday before the 1st
    EXPECT_EQ(calendar::dayOfCell(2008, 2, 5), 1);   // Friday
    EXPECT_EQ(calendar::dayOfCell(2008, 2, 33), 29);
    EXPECT_EQ(calendar::dayOfCell(2008, 2, 34), 0);
    EXPECT_EQ(calendar::dayOfCell(2008, 2, -1), 0);
    EXPECT_EQ(calendar::dayOfCell(2008, 2, 42), 0);
    // With the 1st on a Monday and only 28 days, cell 28 is the last day and cell 29 is already
    // empty.
    EXPECT_EQ(calendar::dayOfCell(2100, 2, 1 + 27), 28);  // 1 Feb 2100 is a Monday
    EXPECT_EQ(calendar::dayOfCell(2100, 2, 1 + 28), 0);
}

// ---- slider geometry ------------------------------------------------------

struct SliderCase {
    // In these cases {200, 10, 0, 100} gives a free track of 200 - 10 = 190 pixels and a thumb
    // centre offset of 10 / 2 = 5, as the worked figures below show.
    slider::Geometry g;
    int pos;    // for posToPixel
    int pixel;  // expected
};

class SearchWidgetsPosToPixelTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SearchWidgetsPosToPixelTest, ThumbCentre)
{
    const SliderCase c = GetParam();
    // The pixel is trunc((pos - min) / (max - min) * free track) + half the thumb width. For range
    // -50 to 50, pos 0 gives trunc(0.5 * 190) + 5 = 100.
    EXPECT_EQ(slider::posToPixel(c.g, c.pos), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(Positions, SearchWidgetsPosToPixelTest,
    ::testing::Values(SliderCase{{200, 10, 0, 100}, 0, 5}, SliderCase{{200, 10, 0, 100}, 100, 195},
        SliderCase{{200, 10, 0, 100}, 52, 103},   // trunc(98.8) + 5
        SliderCase{{200, 11, 0, 100}, 1, 6},      // trunc(1.89) + 11 / 2
        SliderCase{{200, 10, -50, 50}, 0, 100},
        SliderCase{{200, 10, 7, 7}, 7, 5}));      // empty range: left end, no division by zero

struct PixelCase {
    slider::Geometry g;
    int x;
    int pos;
};

class SearchWidgetsPixelToPosTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(SearchWidgetsPixelToPosTest, PositionOfCentre)
{
    const PixelCase c = GetParam();
    // The inverse of posToPixel: trunc((x - half thumb) / free track * (max - min) + min). Points
    // left of the track give negative positions, and an empty range or a track with no free width
    // gives min.
    EXPECT_EQ(slider::pixelToPos(c.g, c.x), c.pos);
}

INSTANTIATE_TEST_SUITE_P(Pixels, SearchWidgetsPixelToPosTest,
    ::testing::Values(PixelCase{{200, 10, 0, 100}, 105, 52},  // trunc(100 / 190 * 100)
        PixelCase{{200, 10, 0, 100}, 5, 0}, PixelCase{{200, 10, 0, 100}, 195, 100},
        PixelCase{{200, 10, 0, 100}, 0, -2},     // truncated toward zero, not clamped
        PixelCase{{200, 10, -50, 50}, 105, 2},   // trunc(-50 + 52.6)
        PixelCase{{200, 10, -50, 50}, 100, 0},   // trunc(-0.0)
        PixelCase{{200, 10, 7, 7}, 105, 7},      // empty range
        PixelCase{{10, 10, 0, 100}, 7, 0}));     // no free track

// Track 381 with thumb 17 leaves 364 free pixels and a centre offset of 8. Both directions
// truncate, so the round trip can drop by one but never rise. For example, pos 1 maps to pixel
// trunc(3.64) + 8 = 11, and pixel 11 maps back to trunc(3 / 364 * 100) = 0.
TEST(SearchWidgetsSliderMath, RoundTripStaysOnPosition)
{
    const slider::Geometry g{381, 17, 0, 100};
    for (int pos = 0; pos <= 100; ++pos) {
        const int back = slider::pixelToPos(g, slider::posToPixel(g, pos));
        EXPECT_LE(back, pos);
        EXPECT_GE(back, pos - 1) << pos;
    }
}

// ---- picture conversion ---------------------------------------------------

TEST(SearchWidgetsBitmapImage, ConvertsPaletteAndBgrPictures)
{
    // With no format set, each pixel is one palette-index byte. A stride of 4 pads the 2-byte row,
    // and index 1 selects the second palette entry.
    platform::Bitmap indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.stride = 4;
    indexed.palette = {0xFF102030u, 0xFFA0B0C0u};
    indexed.pixels = {1, 0, 0, 0};
    const QImage a = toQImage(indexed);
    ASSERT_EQ(a.size(), QSize(2, 1));
    EXPECT_EQ(a.pixel(0, 0), 0xFFA0B0C0u);
    EXPECT_EQ(a.pixel(1, 0), 0xFF102030u);

    // Bgr24 stores three bytes per pixel in blue, green, red order, with each 3-byte row padded to
    // a stride of 4. So bytes 01 02 03 become 0xFF030201.
    platform::Bitmap bgr;
    bgr.format = platform::Bitmap::Format::Bgr24;
    bgr.width = 1;
    bgr.height = 2;
    bgr.stride = 4;
    bgr.pixels = {0x01, 0x02, 0x03, 0, 0x30, 0x20, 0x10, 0};
    const QImage b = toQImage(bgr);
    ASSERT_EQ(b.size(), QSize(1, 2));
    EXPECT_EQ(b.pixel(0, 0), 0xFF030201u);
    EXPECT_EQ(b.pixel(0, 1), 0xFF102030u);
}

TEST(SearchWidgetsBitmapImage, EmptyOrShortPicturesGiveNullImages)
{
    // A default bitmap with no size, or a pixel store shorter than stride * height (here 8 of 16
    // bytes), yields a null image.
    EXPECT_TRUE(toQImage(platform::Bitmap{}).isNull());
    platform::Bitmap shortStore;
    shortStore.width = 4;
    shortStore.height = 4;
    shortStore.stride = 4;
    shortStore.pixels.assign(8, 0);  // half of what 4 x 4 needs
    EXPECT_TRUE(toQImage(shortStore).isNull());
}

} // namespace
