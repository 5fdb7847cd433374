/*
 * Checks the skin library at SKIN_BACKUP_PATH through rect(), bitmap(), four(), fourEx() and
 * skinCode(). A listed number must write its rectangle or bitmaps, and an unlisted one must leave
 * the preset output untouched. FourOutputs collects the four bitmaps of a set so a test can check
 * whether all are set, all are null or none was written. The library is loaded once and shared by
 * every test here.
 */
#include "tests/skins/SkinLibrary.h"

#include <gtest/gtest.h>

#include <optional>

using namespace skintest;

namespace {

// Function-local static: it is loaded on first use and shared by all tests in this file.
const SkinLibrary& backup()
{
    static const SkinLibrary library(SKIN_BACKUP_PATH);
    return library;
}

struct RectCase {
    std::uint16_t number;
    std::optional<platform::Rect> expected;
};

void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class BackupRect : public testing::TestWithParam<RectCase> {};

TEST_P(BackupRect, FollowsTheLayoutRules)
{
    ASSERT_TRUE(backup().loaded());
    platform::Rect rect = kPreset;
    backup().rect()(GetParam().number, &rect);
    EXPECT_EQ(rect, GetParam().expected.value_or(kPreset));
}

// 0 and 1 share the 880 by 660 window rectangle, and 2 and 9 share one 32 by 32 spot. Case 3 spans
// 241 − 89 = 152 by 531 − 493 = 38, the four() size for 3 to 8. By the arrow formula, 13 has k =
// 1, giving x = 417 + 56 = 473, and 19 has k = 4, giving x = 641; each arrow is 13 by 12, with odd
// numbers on the upper half and even on the lower. 4096 to 4110 and 8192 to 8205 are further
// ranges, bounded by the unlisted 4095, 4111, 8191 and 8206.
INSTANTIATE_TEST_SUITE_P(
    Skin, BackupRect,
    testing::Values(
        RectCase{0, platform::Rect{0, 0, 880, 660}}, RectCase{1, platform::Rect{0, 0, 880, 660}},
        RectCase{2, platform::Rect{835, 10, 867, 42}}, RectCase{9, platform::Rect{835, 10, 867, 42}},
        RectCase{3, platform::Rect{89, 493, 241, 531}}, RectCase{4, platform::Rect{247, 493, 399, 531}},
        RectCase{5, platform::Rect{89, 537, 241, 575}}, RectCase{6, platform::Rect{247, 537, 399, 575}},
        RectCase{7, platform::Rect{642, 250, 794, 288}}, RectCase{8, platform::Rect{561, 524, 713, 562}},
        RectCase{10, platform::Rect{629, 272, 713, 310}},
        // Arrow pairs: first row 11..20, second row 21..30, k = 0..4 at x = 417 + 56k.
        RectCase{11, platform::Rect{417, 409, 430, 421}}, RectCase{12, platform::Rect{417, 421, 430, 433}},
        RectCase{13, platform::Rect{473, 409, 486, 421}}, RectCase{19, platform::Rect{641, 409, 654, 421}},
        RectCase{20, platform::Rect{641, 421, 654, 433}}, RectCase{21, platform::Rect{417, 447, 430, 459}},
        RectCase{22, platform::Rect{417, 459, 430, 471}}, RectCase{29, platform::Rect{641, 447, 654, 459}},
        RectCase{30, platform::Rect{641, 459, 654, 471}}, RectCase{31, platform::Rect{450, 428, 450, 428}},
        RectCase{4096, platform::Rect{640, 18, 801, 38}}, RectCase{4097, platform::Rect{236, 175, 404, 201}},
        RectCase{4100, platform::Rect{236, 300, 404, 326}}, RectCase{4103, platform::Rect{236, 424, 404, 450}},
        RectCase{4104, platform::Rect{634, 160, 802, 186}}, RectCase{4105, platform::Rect{634, 202, 802, 228}},
        RectCase{4106, platform::Rect{607, 379, 802, 405}}, RectCase{4107, platform::Rect{607, 504, 802, 530}},
        RectCase{4108, platform::Rect{607, 545, 802, 571}}, RectCase{4109, platform::Rect{607, 421, 802, 447}},
        RectCase{4110, platform::Rect{607, 463, 802, 489}}, RectCase{8192, platform::Rect{367, 198, 642, 224}},
        RectCase{8193, platform::Rect{367, 238, 641, 264}}, RectCase{8194, platform::Rect{367, 278, 625, 304}},
        RectCase{8195, platform::Rect{367, 320, 463, 346}}, RectCase{8196, platform::Rect{367, 409, 417, 433}},
        RectCase{8197, platform::Rect{443, 409, 473, 433}}, RectCase{8200, platform::Rect{611, 409, 641, 433}},
        RectCase{8201, platform::Rect{367, 447, 417, 471}}, RectCase{8205, platform::Rect{611, 447, 641, 471}},
        // Not listed.
        RectCase{32, std::nullopt}, RectCase{40, std::nullopt}, RectCase{4095, std::nullopt},
        RectCase{4111, std::nullopt}, RectCase{8191, std::nullopt}, RectCase{8206, std::nullopt},
        RectCase{32768, std::nullopt}, RectCase{32768 + 4096, std::nullopt}));

TEST(SkinBackupBitmap, WindowBackgroundsAreFullSizePaletteImages)
{
    for (const std::uint16_t number : {0, 1}) {
        BitmapPtr bitmap(backup().bitmap()(number));
        ASSERT_NE(bitmap, nullptr) << number;
        EXPECT_EQ(bitmap->width, 880);
        EXPECT_EQ(bitmap->height, 660);
        EXPECT_TRUE(isWellFormedIndexed8(*bitmap));
    }
    BitmapPtr first(backup().bitmap()(0));
    BitmapPtr second(backup().bitmap()(1));
    EXPECT_FALSE(samePicture(*first, *second)) << "101 and 102 are two layouts";
    // 2, 3 and 31 have rectangles and four-state sets but no single bitmap.
    for (const std::uint16_t number : {2, 3, 31, 32768})
        EXPECT_EQ(backup().bitmap()(number), nullptr) << number;
}

enum class Outcome { Untouched, AllNone, Set };

struct FourCase {
    std::uint16_t number;
    Outcome outcome;
    int width = 0;
    int height = 0;
};

void PrintTo(const FourCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class BackupFour : public testing::TestWithParam<FourCase> {};

TEST_P(BackupFour, HandlesTwoToThirtyOne)
{
    FourOutputs out;
    out.call(backup().four(), GetParam().number);
    switch (GetParam().outcome) {
    case Outcome::Untouched: EXPECT_TRUE(out.untouched()); break;
    case Outcome::AllNone: EXPECT_TRUE(out.allNone()); break;
    case Outcome::Set:
        ASSERT_TRUE(out.allSet());
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(out.at(i)->width, GetParam().width);
            EXPECT_EQ(out.at(i)->height, GetParam().height);
            EXPECT_TRUE(isWellFormedIndexed8(*out.at(i)));
            for (std::size_t j = i + 1; j < 4; ++j)
                EXPECT_FALSE(samePicture(*out.at(i), *out.at(j))) << "states " << i << " and " << j;
        }
        break;
    }
}

// Sizes follow the rectangles: 10 is 713 − 629 = 84 wide, and 11, 12, 29 and 30 are the 13 by 12
// arrows. 0 and 1, which do have bitmaps, give no set.
INSTANTIATE_TEST_SUITE_P(
    Skin, BackupFour,
    testing::Values(FourCase{2, Outcome::Set, 32, 32}, FourCase{3, Outcome::Set, 152, 38},
                    FourCase{4, Outcome::Set, 152, 38}, FourCase{5, Outcome::Set, 152, 38},
                    FourCase{6, Outcome::Set, 152, 38}, FourCase{7, Outcome::Set, 152, 38},
                    FourCase{8, Outcome::Set, 152, 38}, FourCase{9, Outcome::Set, 32, 32},
                    FourCase{10, Outcome::Set, 84, 38}, FourCase{11, Outcome::Set, 13, 12},
                    FourCase{12, Outcome::Set, 13, 12}, FourCase{29, Outcome::Set, 13, 12},
                    FourCase{30, Outcome::Set, 13, 12},
                    // 31 names 151..154, which the library does not contain.
                    FourCase{31, Outcome::AllNone}, FourCase{0, Outcome::Untouched}, FourCase{1, Outcome::Untouched},
                    FourCase{32, Outcome::Untouched}, FourCase{40, Outcome::Untouched},
                    FourCase{32768 + 11, Outcome::Untouched}));

// Rows 3..5 against rows 7..9 of the arrow's ink: an up arrow is narrow at the top.
int inkTopMinusBottom(const platform::Bitmap& arrow)
{
    // Takes pixel (1, 1) as the face colour and counts every other pixel in columns 2 to 10 of
    // rows 2 to 9, with rows 2 to 5 as top and 6 to 9 as bottom; on a 13 by 12 arrow all these
    // reads stay in range. Less ink at the top than at the bottom gives a negative result.
    const std::uint32_t face = arrow.pixel(1, 1);
    int top = 0;
    int bottom = 0;
    for (std::int32_t y = 2; y < 10; ++y) {
        for (std::int32_t x = 2; x < 11; ++x) {
            if (arrow.pixel(x, y) != face)
                (y < 6 ? top : bottom) += 1;
        }
    }
    return top - bottom;
}

TEST(SkinBackupArrows, OddNumbersGiveTheUpArrowEvenNumbersTheDownArrow)
{
    FourOutputs eleven;
    FourOutputs twelve;
    FourOutputs twentyNine;
    eleven.call(backup().four(), 11);
    twelve.call(backup().four(), 12);
    twentyNine.call(backup().four(), 29);
    ASSERT_TRUE(eleven.allSet() && twelve.allSet() && twentyNine.allSet());
    for (std::size_t i = 0; i < 4; ++i) {
        // 11 and 29 must match state by state while 11 and 12 must differ; only state 0 is used to
        // check the direction.
        EXPECT_TRUE(samePicture(*eleven.at(i), *twentyNine.at(i))) << "both are 135..138";
        EXPECT_FALSE(samePicture(*eleven.at(i), *twelve.at(i)));
    }
    EXPECT_LT(inkTopMinusBottom(*eleven.at(0)), 0) << "11 points up";
    EXPECT_GT(inkTopMinusBottom(*twelve.at(0)), 0) << "12 points down";
}

TEST(SkinBackupFourEx, FourAndSixHaveSecondSets)
{
    for (const std::uint16_t number : {4, 6}) {
        FourOutputs main;
        FourOutputs second;
        // The main set is fetched only for comparison: each state of the second set must be 152 by
        // 38 and differ from the main one. 32768 + 4 must stay untouched even though 4 has a
        // second set.
        main.call(backup().four(), number);
        second.call(backup().fourEx(), number);
        ASSERT_TRUE(second.allSet()) << number;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(second.at(i)->width, 152);
            EXPECT_EQ(second.at(i)->height, 38);
            EXPECT_FALSE(samePicture(*main.at(i), *second.at(i))) << number << " state " << i;
        }
    }
    for (const std::uint16_t number : {2, 3, 5, 7, 32768 + 4}) {
        FourOutputs out;
        out.call(backup().fourEx(), number);
        EXPECT_TRUE(out.untouched()) << number;
    }
}

TEST(SkinBackupCodes, SkinCodeIsTheStandardVariant)
{
    EXPECT_EQ(backup().skinCode()(), 0u);
}

} // namespace
