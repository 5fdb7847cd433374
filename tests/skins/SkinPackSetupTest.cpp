/*
 * Checks the skin library at SKIN_SETUP_PATH, which answers rect(), name() and colour() but
 * returns no bitmap for any tested number. four() nulls its outputs for most numbers and fourEx()
 * for only two. vendorId() must be 0, and profile() must write nothing. Each output is preset
 * before the call so a case can tell a written value from an untouched one, and the library is
 * loaded once and shared.
 */
#include "tests/skins/SkinLibrary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace skintest;

namespace {

// Function-local static, loaded on first use and shared by every test in this file.
const SkinLibrary& setup()
{
    static const SkinLibrary library(SKIN_SETUP_PATH);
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

class SetupRect : public testing::TestWithParam<RectCase> {};

TEST_P(SetupRect, GivesTheListedRectangleOrLeavesItUntouched)
{
    ASSERT_TRUE(setup().loaded());
    platform::Rect rect = kPreset;
    setup().rect()(GetParam().number, &rect);
    EXPECT_EQ(rect, GetParam().expected.value_or(kPreset));
}

// Rectangles 4 to 11 are each 200 by 50, with tops alternating steps of 20 and 30 (68, 88, 118,
// 138 and so on). From 16 upward, and for 32768, nothing is listed.
INSTANTIATE_TEST_SUITE_P(
    Skin, SetupRect,
    testing::Values(RectCase{0, platform::Rect{0, 0, 1014, 556}}, RectCase{1, platform::Rect{802, 84, 1002, 167}},
                    RectCase{2, platform::Rect{810, 38, 900, 58}}, RectCase{3, platform::Rect{900, 38, 990, 58}},
                    RectCase{4, platform::Rect{810, 68, 1010, 118}}, RectCase{5, platform::Rect{810, 88, 1010, 138}},
                    RectCase{6, platform::Rect{810, 118, 1010, 168}}, RectCase{7, platform::Rect{810, 138, 1010, 188}},
                    RectCase{8, platform::Rect{810, 168, 1010, 218}}, RectCase{9, platform::Rect{810, 188, 1010, 238}},
                    RectCase{10, platform::Rect{810, 218, 1010, 268}}, RectCase{11, platform::Rect{810, 238, 1010, 288}},
                    RectCase{12, platform::Rect{800, 298, 1000, 348}}, RectCase{13, platform::Rect{900, 298, 1100, 348}},
                    RectCase{14, platform::Rect{810, 350, 980, 380}}, RectCase{15, platform::Rect{863, 726, 1010, 765}},
                    RectCase{16, std::nullopt}, RectCase{17, std::nullopt}, RectCase{100, std::nullopt},
                    RectCase{32768, std::nullopt}, RectCase{65535, std::nullopt}));

TEST(SkinSetupBitmap, HoldsNoBitmaps)
{
    // 0, 1 and 17 name bitmap 2000, which the library does not contain.
    for (const std::uint16_t number : {0, 1, 2, 17, 18, 32768})
        EXPECT_EQ(setup().bitmap()(number), nullptr) << number;
}

enum class Outcome { Untouched, AllNone };

struct FourCase {
    std::uint16_t number;
    Outcome outcome;
};

void PrintTo(const FourCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class SetupFour : public testing::TestWithParam<FourCase> {};

TEST_P(SetupFour, SetsAllNoneExceptTwelveThirteenFifteen)
{
    FourOutputs out;
    out.call(setup().four(), GetParam().number);
    EXPECT_EQ(out.allNone(), GetParam().outcome == Outcome::AllNone);
    EXPECT_EQ(out.untouched(), GetParam().outcome == Outcome::Untouched);
}

// Here null is the default: every number, including 0, 1000 and 32768 + 13, sets all four outputs
// to null, and only 12, 13 and 15 leave them untouched.
INSTANTIATE_TEST_SUITE_P(Skin, SetupFour,
                         testing::Values(FourCase{14, Outcome::AllNone}, FourCase{0, Outcome::AllNone},
                                         FourCase{11, Outcome::AllNone}, FourCase{16, Outcome::AllNone},
                                         FourCase{1000, Outcome::AllNone}, FourCase{32768 + 13, Outcome::AllNone},
                                         FourCase{12, Outcome::Untouched}, FourCase{13, Outcome::Untouched},
                                         FourCase{15, Outcome::Untouched}));

class SetupFourEx : public testing::TestWithParam<FourCase> {};

TEST_P(SetupFourEx, SetsNoneForTwoAndThreeOnly)
{
    FourOutputs out;
    out.call(setup().fourEx(), GetParam().number);
    EXPECT_EQ(out.allNone(), GetParam().outcome == Outcome::AllNone);
    EXPECT_EQ(out.untouched(), GetParam().outcome == Outcome::Untouched);
}

// fourEx() does the reverse: only 2 and 3 null the outputs, and 32768 + 2 is left untouched.
INSTANTIATE_TEST_SUITE_P(Skin, SetupFourEx,
                         testing::Values(FourCase{2, Outcome::AllNone}, FourCase{3, Outcome::AllNone},
                                         FourCase{1, Outcome::Untouched}, FourCase{4, Outcome::Untouched},
                                         FourCase{14, Outcome::Untouched}, FourCase{32768 + 2, Outcome::Untouched}));

struct TextCase {
    std::uint16_t number;
    std::optional<std::u16string> expected;   // nothing: cleared
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class SetupName : public testing::TestWithParam<TextCase> {};

TEST_P(SetupName, LoadsTheCaptionOrClearsTheBuffer)
{
    char16_t buffer[30];
    // The 30-unit 'x' fill lets the check tell a short caption with its terminator from a buffer
    // the library cleared.
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    setup().name()(GetParam().number, buffer);
    if (GetParam().expected) {
        EXPECT_EQ(std::u16string(buffer), *GetParam().expected);
    } else {
        for (const char16_t unit : buffer)
            EXPECT_EQ(unit, 0);
    }
}

// An empty expected string and nullopt differ: 112 and 176 need only a terminator in the first
// unit, while rejected numbers such as 5 or 411 must zero all 30 units.
INSTANTIATE_TEST_SUITE_P(
    Skin, SetupName,
    testing::Values(TextCase{1, u"Press the connect button"}, TextCase{4, u"\u25A0 ADDRESS"},
                    TextCase{12, u"CONNECT"}, TextCase{15, u"CLOSE"}, TextCase{18, u"Configuration"},
                    TextCase{30, u"Record Configuration"}, TextCase{34, u"RS-232C"},
                    TextCase{42, u"\u25B6  CHANNEL"}, TextCase{68, u"\u25CF "}, TextCase{100, u"\u25B6  MOTION DETECTION"},
                    TextCase{161, u"\u25A3 SWITCHING INTERVAL"}, TextCase{195, u"\u25B6  NEW  PASSWORD"},
                    TextCase{202, u"RETRY NEW PASSWORD INPUT"}, TextCase{278, u"NORMAL"}, TextCase{299, u"MOT + CON"},
                    TextCase{305, u"Mon"}, TextCase{392, u"MUTE"}, TextCase{410, u"HARDWARE"},
                    // Accepted without text.
                    TextCase{112, u""}, TextCase{176, u""},
                    // Not accepted: cleared.
                    TextCase{0, std::nullopt}, TextCase{5, std::nullopt}, TextCase{7, std::nullopt},
                    TextCase{9, std::nullopt}, TextCase{11, std::nullopt}, TextCase{16, std::nullopt},
                    TextCase{35, std::nullopt}, TextCase{47, std::nullopt}, TextCase{101, std::nullopt},
                    TextCase{207, std::nullopt}, TextCase{411, std::nullopt}, TextCase{32768 + 1, std::nullopt}));

TEST(SkinSetupColour, OnlyOneIsYellow)
{
    std::uint32_t colour = 0xDEADBEEF;
    setup().colour()(1, &colour);
    EXPECT_EQ(colour, 0x0001FEFEu);
    // Each number gets a fresh marker, so a value left over from the previous call cannot pass for
    // an untouched one.
    for (const std::uint16_t number : {0, 2, 10, 32768 + 1}) {
        colour = 0xDEADBEEF;
        setup().colour()(number, &colour);
        EXPECT_EQ(colour, 0xDEADBEEFu) << number;
    }
}

TEST(SkinSetupCodes, VendorIdIsZero)
{
    EXPECT_EQ(setup().vendorId()(), 0u);
}

TEST(SkinSetupProfile, DoesNothingAndReturnsZero)
{
    char16_t buffer[256];
    // The 'x' fill shows that profile() writes no unit at all, not even a terminator, while
    // returning 0; ASSERT stops at the first changed unit.
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_EQ(setup().profile()(u"SITE", u"CAPTION", u"DEFAULT", buffer), 0u);
    for (const char16_t unit : buffer)
        ASSERT_EQ(unit, u'x');
}

} // namespace
