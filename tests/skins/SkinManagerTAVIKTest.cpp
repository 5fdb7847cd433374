/*
 * Checks every lookup that the skin library loaded by tavik() exports: rectangles, single bitmaps,
 * four-state bitmap sets, names, help text, the icon, colours, the skin code and the Title.ini
 * caption lookup. Most groups are value-parameterised: each case pairs a lookup number with the
 * outcome it expects, and each output is preset first (kPreset, 0xDEADBEEF, an 'x' fill,
 * FourOutputs) so the test can tell a written value from one left untouched. All tests share one
 * loaded library. The profile fixture points the library at a fresh temporary directory through
 * environment variables in SetUp and removes both in TearDown.
 */
#include "tests/skins/SkinLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

using namespace skintest;

namespace {

// Loads the library at SKIN_TAVIK_PATH on the first call into a function-local static, so every
// test in this file shares one instance, and C++ runs that initialisation only once.
const SkinLibrary& tavik()
{
    static const SkinLibrary library(SKIN_TAVIK_PATH);
    return library;
}

// Reads up to the first zero unit, so the comparisons below are meaningful only if the library
// wrote a terminator inside the buffer it was given.
std::u16string text(const char16_t* buffer)
{
    return std::u16string(buffer);
}

// ---- rectangles -------------------------------------------------------------

struct RectCase {
    // Declared 16-bit, so cases such as 32768 + 1 and 65535 reach the library as written.
    std::uint16_t number;
    std::optional<platform::Rect> expected;   // nothing: left untouched
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when a parameterised
// case fails, so the failure names the lookup number.
void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class TavikRect : public testing::TestWithParam<RectCase> {};

TEST_P(TavikRect, GivesTheListedRectangleOrLeavesItUntouched)
{
    ASSERT_TRUE(tavik().loaded());
    // Presetting kPreset lets the single comparison below tell a rectangle the library wrote from
    // one it left alone.
    platform::Rect rect = kPreset;
    tavik().rect()(GetParam().number, &rect);
    // value_or folds both kinds of case into one check: a listed number must produce its
    // rectangle, and an unlisted one, such as 14, must leave kPreset exactly.
    EXPECT_EQ(rect, GetParam().expected.value_or(kPreset));
}

// Reading the values as left, top, right, bottom, case 1 spans 209 − 15 = 194 by 735 − 694 = 41,
// the size four() gives for 1; likewise 9 is 56 by 56, 65 is 128 by 38 and 67 is 32 by 32. Cases
// 3, 6 and 8 are listed as all-zero rectangles, which differs from being unlisted because they
// overwrite kPreset.
INSTANTIATE_TEST_SUITE_P(
    Skin, TavikRect,
    testing::Values(RectCase{0, platform::Rect{0, 0, 1000, 750}}, RectCase{1, platform::Rect{15, 694, 209, 735}},
                    RectCase{2, platform::Rect{209, 694, 403, 735}}, RectCase{3, platform::Rect{0, 0, 0, 0}},
                    RectCase{4, platform::Rect{403, 694, 597, 735}}, RectCase{5, platform::Rect{597, 694, 791, 735}},
                    RectCase{6, platform::Rect{0, 0, 0, 0}}, RectCase{7, platform::Rect{791, 694, 985, 735}},
                    RectCase{8, platform::Rect{0, 0, 0, 0}}, RectCase{9, platform::Rect{867, 46, 923, 102}},
                    RectCase{10, platform::Rect{100, 300, 100, 300}}, RectCase{11, platform::Rect{710, 527, 810, 557}},
                    RectCase{12, platform::Rect{710, 574, 1010, 604}}, RectCase{13, platform::Rect{700, 37, 870, 69}},
                    RectCase{16, platform::Rect{0, 0, 766, 492}}, RectCase{17, platform::Rect{10, 42, 750, 472}},
                    RectCase{18, platform::Rect{22, 62, 562, 454}}, RectCase{19, platform::Rect{574, 70, 740, 98}},
                    RectCase{20, platform::Rect{574, 110, 740, 138}}, RectCase{21, platform::Rect{574, 150, 740, 178}},
                    RectCase{22, platform::Rect{574, 352, 740, 380}}, RectCase{23, platform::Rect{574, 392, 740, 420}},
                    RectCase{24, platform::Rect{574, 431, 740, 459}}, RectCase{32, platform::Rect{0, 0, 1014, 510}},
                    RectCase{33, platform::Rect{0, 0, 0, 0}}, RectCase{34, platform::Rect{60, 6, 940, 666}},
                    RectCase{35, platform::Rect{60, 6, 940, 666}}, RectCase{36, platform::Rect{60, 6, 940, 666}},
                    RectCase{64, platform::Rect{0, 0, 300, 100}}, RectCase{65, platform::Rect{18, 46, 146, 84}},
                    RectCase{66, platform::Rect{154, 46, 282, 84}}, RectCase{67, platform::Rect{266, 0, 298, 32}},
                    // Not listed: 14, 15, 25 to 31, 37 to 63, above 67, and everything from 32768 up.
                    RectCase{14, std::nullopt}, RectCase{15, std::nullopt}, RectCase{25, std::nullopt},
                    RectCase{31, std::nullopt}, RectCase{37, std::nullopt}, RectCase{63, std::nullopt},
                    RectCase{68, std::nullopt}, RectCase{32768, std::nullopt}, RectCase{32768 + 1, std::nullopt},
                    RectCase{65535, std::nullopt}));

// Passes null for every output, including numbers that do have data (rect 0, four 1), so the
// library has to check each pointer before writing. Only a crash fails these calls; profile() with
// a null buffer must also return a count of 0.
TEST(SkinTavikNullOutputs, NullOutputsAreIgnored)
{
    tavik().rect()(0, nullptr);
    tavik().name()(1, nullptr);
    tavik().help()(1, nullptr);
    tavik().colour()(11, nullptr);
    tavik().four()(1, nullptr, nullptr, nullptr, nullptr);
    tavik().fourEx()(10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(tavik().profile()(u"S", u"K", u"DEFAULT", nullptr), 0u);
}

// ---- bitmaps ----------------------------------------------------------------

struct BitmapCase {
    std::uint16_t number;
    int width;   // 0: no bitmap
    int height;
};

void PrintTo(const BitmapCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class TavikBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(TavikBitmap, SingleLookupGivesANewPaletteBitmapOrNone)
{
    // bitmap() hands back a new bitmap held in BitmapPtr, or null when the number names nothing.
    BitmapPtr bitmap(tavik().bitmap()(GetParam().number));
    if (GetParam().width == 0) {
        EXPECT_EQ(bitmap, nullptr);
        return;
    }
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, GetParam().width);
    EXPECT_EQ(bitmap->height, GetParam().height);
    EXPECT_TRUE(isWellFormedIndexed8(*bitmap));
    // Both objects are alive at once here, so equal addresses could only mean the library returned
    // one shared object.
    BitmapPtr second(tavik().bitmap()(GetParam().number));
    EXPECT_NE(second.get(), bitmap.get()) << "every call loads a new bitmap object";
}

// Only 0 (1000 by 750, the size of rect 0) and 64 (300 by 100, the size of rect 64) give bitmaps;
// 1 and 65 have rectangles and four-state sets but no single bitmap.
INSTANTIATE_TEST_SUITE_P(Skin, TavikBitmap,
                         testing::Values(BitmapCase{0, 1000, 750}, BitmapCase{64, 300, 100},
                                         // 16 names bitmap 350, which the library does not contain.
                                         BitmapCase{16, 0, 0}, BitmapCase{1, 0, 0}, BitmapCase{65, 0, 0},
                                         BitmapCase{32768, 0, 0}));

TEST(SkinTavikBackground, UsesTheKeyColourOutsideTheWindowShape)
{
    BitmapPtr background(tavik().bitmap()(0));
    ASSERT_NE(background, nullptr);
    // Tests only the red, green and blue bytes and ignores the top byte; green may be anything up
    // to 16 rather than exactly 0.
    auto isKey = [](std::uint32_t argb) {
        const std::uint32_t r = (argb >> 16) & 0xFF;
        const std::uint32_t g = (argb >> 8) & 0xFF;
        const std::uint32_t b = argb & 0xFF;
        return r == 255 && g <= 16 && b == 255;
    };
    // (999, 0) and (0, 749) are the far corners of the 1000 by 750 background, and (100, 714) lies
    // inside rect 1, {15, 694, 209, 735}.
    EXPECT_TRUE(isKey(background->pixel(999, 0))) << "top right corner lies outside the shape";
    EXPECT_TRUE(isKey(background->pixel(0, 749))) << "rounded bottom left corner";
    EXPECT_FALSE(isKey(background->pixel(500, 400)));
    EXPECT_FALSE(isKey(background->pixel(100, 714))) << "under the first tool button";
}

// The three results that FourOutputs reports through untouched(), allNone() and allSet().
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

class TavikFour : public testing::TestWithParam<FourCase> {};

TEST_P(TavikFour, WritesAllFourOrNone)
{
    FourOutputs out;
    // call passes the four output slots of FourOutputs to the lookup; the case's outcome then
    // picks which one of the three checks applies.
    out.call(tavik().four(), GetParam().number);
    switch (GetParam().outcome) {
    case Outcome::Untouched: EXPECT_TRUE(out.untouched()); break;
    case Outcome::AllNone: EXPECT_TRUE(out.allNone()); break;
    case Outcome::Set:
        ASSERT_TRUE(out.allSet());
        // For Set, every state must have the case's size and a well-formed 8-bit palette format,
        // and each of the 4 × 3 / 2 = 6 pairs must differ, so a set that repeats one picture for
        // two states fails.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(out.at(i)->width, GetParam().width);
            EXPECT_EQ(out.at(i)->height, GetParam().height);
            EXPECT_TRUE(isWellFormedIndexed8(*out.at(i)));
            for (std::size_t j = i + 1; j < 4; ++j)
                EXPECT_FALSE(samePicture(*out.at(i), *out.at(j))) << "states " << i << " and " << j << " look alike";
        }
        break;
    }
}

// 19, 22 and 24 write null into all four outputs although they have rectangles. 3, 6 and 8, listed
// as zero rectangles, leave the outputs untouched, as do 0 and 18, which do have rectangles.
INSTANTIATE_TEST_SUITE_P(
    Skin, TavikFour,
    testing::Values(FourCase{1, Outcome::Set, 194, 41}, FourCase{2, Outcome::Set, 194, 41},
                    FourCase{4, Outcome::Set, 194, 41}, FourCase{5, Outcome::Set, 194, 41},
                    FourCase{7, Outcome::Set, 194, 41}, FourCase{9, Outcome::Set, 56, 56},
                    FourCase{65, Outcome::Set, 128, 38}, FourCase{66, Outcome::Set, 128, 38},
                    FourCase{67, Outcome::Set, 32, 32}, FourCase{19, Outcome::AllNone}, FourCase{22, Outcome::AllNone},
                    FourCase{24, Outcome::AllNone}, FourCase{3, Outcome::Untouched}, FourCase{6, Outcome::Untouched},
                    FourCase{8, Outcome::Untouched}, FourCase{0, Outcome::Untouched}, FourCase{18, Outcome::Untouched},
                    FourCase{25, Outcome::Untouched}, FourCase{32768 + 1, Outcome::Untouched},
                    FourCase{65535, Outcome::Untouched}));

// Equal up to the rounding of two separately built palettes.
bool similarColour(std::uint32_t a, std::uint32_t b)
{
    // Shifts 0, 8 and 16 cover the blue, green and red bytes, and the top byte is skipped; each
    // channel may differ by up to 6, so red 200 against 206 passes and 200 against 207 fails.
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > 6)
            return false;
    }
    return true;
}

TEST(SkinTavikFourOrder, PlayerChoiceSetsFollowTheirOwnBitmapOrder)
{
    // 65 is 363, 364, 362, 361 and 66 is 367, 368, 366, 365: the same button
    // look, so the two sets differ only in their captions, state by state.
    FourOutputs high;
    FourOutputs low;
    // Both sets are fetched before comparing. Pixel (2, 19) is near the left edge at half the
    // 38-pixel height, and its colour must match state by state even though the whole pictures
    // must differ.
    high.call(tavik().four(), 65);
    low.call(tavik().four(), 66);
    ASSERT_TRUE(high.allSet());
    ASSERT_TRUE(low.allSet());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(similarColour(high.at(i)->pixel(2, 19), low.at(i)->pixel(2, 19))) << "state " << i << " face colour";
        EXPECT_FALSE(samePicture(*high.at(i), *low.at(i)));
    }
}

struct ExCase {
    std::uint16_t number;
    Outcome outcome;
};

void PrintTo(const ExCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class TavikFourEx : public testing::TestWithParam<ExCase> {};

TEST_P(TavikFourEx, SetsNoneForTenSeventeenEighteenOnly)
{
    FourOutputs out;
    out.call(tavik().fourEx(), GetParam().number);
    // Comparing both flags with booleans makes each case require exactly one result: an AllNone
    // case also fails if untouched() holds, and the reverse.
    EXPECT_EQ(out.allNone(), GetParam().outcome == Outcome::AllNone);
    EXPECT_EQ(out.untouched(), GetParam().outcome == Outcome::Untouched);
}

// 32768 + 10 must stay untouched although 10 sets none, so the top bit of the number takes part in
// the lookup.
INSTANTIATE_TEST_SUITE_P(Skin, TavikFourEx,
                         testing::Values(ExCase{10, Outcome::AllNone}, ExCase{17, Outcome::AllNone},
                                         ExCase{18, Outcome::AllNone}, ExCase{0, Outcome::Untouched},
                                         ExCase{1, Outcome::Untouched}, ExCase{9, Outcome::Untouched},
                                         ExCase{16, Outcome::Untouched}, ExCase{32768 + 10, Outcome::Untouched}));

// ---- strings ----------------------------------------------------------------

struct TextCase {
    std::uint16_t number;
    std::optional<std::u16string> expected;   // nothing: the buffer is cleared
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class TavikName : public testing::TestWithParam<TextCase> {};

TEST_P(TavikName, CopiesTheNameOrClearsTheBuffer)
{
    // The 30-unit 'x' fill means a found name must be followed by a terminator, and a rejected
    // number must zero every unit, not just the first.
    char16_t buffer[30];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    tavik().name()(GetParam().number, buffer);
    if (GetParam().expected) {
        EXPECT_EQ(text(buffer), *GetParam().expected);
    } else {
        for (const char16_t unit : buffer)
            EXPECT_EQ(unit, 0);
    }
}

// 6 and 8 clear the buffer here although help() has text for them; 48 clears here although help()
// and icon() answer to it.
INSTANTIATE_TEST_SUITE_P(Skin, TavikName,
                         testing::Values(TextCase{0, u"Tavik"}, TextCase{1, u"TAVIK SETUP"}, TextCase{2, u"DVR SETUP"},
                                         TextCase{3, u"VIEWER"}, TextCase{4, u"BACKUP"}, TextCase{5, u"PLAYER"},
                                         TextCase{7, u"TRANSMITTER"}, TextCase{6, std::nullopt},
                                         TextCase{8, std::nullopt}, TextCase{48, std::nullopt},
                                         TextCase{32768, std::nullopt}));

class TavikHelp : public testing::TestWithParam<TextCase> {};

TEST_P(TavikHelp, CopiesTheHelpTextOrClearsTheBuffer)
{
    char16_t buffer[1024];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    tavik().help()(GetParam().number, buffer);
    if (GetParam().expected) {
        EXPECT_EQ(text(buffer), *GetParam().expected);
    } else {
        // ASSERT stops at the first non-zero unit instead of reporting up to 1024 failures.
        for (const char16_t unit : buffer)
            ASSERT_EQ(unit, 0);
    }
}

// The texts keep their \r\n breaks and trailing spaces, so the match is exact. 9, 47, 51 and 32768
// + 48 clear the buffer, while 50 is checked separately below because only the shape of its text
// is asserted.
INSTANTIATE_TEST_SUITE_P(
    Skin, TavikHelp,
    testing::Values(
        TextCase{0, u"Tavik"}, TextCase{1, u"Sets IP address of DVR to which users want to access. "},
        TextCase{2, u"Enables user to change settings in MENU of DVR via \r\nnetwork at Remote PC. "},
        TextCase{3, u"Enables user to see live images via network at remote PC. \r\nImages transmitted are in JPEG2000 "
                    u"algorithm for better picture quality. "},
        TextCase{4, u"Enables user to back up images via network at remote PC. \r\nImages transmitted are in JPEG2000 "
                    u"algorithm for better \r\npicture quality. "},
        TextCase{5, u"Enables user to see playback of back-up images. "},
        TextCase{6, u"Enables user to see live or playback images in JPEG2000 algorithm \r\nat remote PC and also back "
                    u"up in avi format. Images transmitted are \r\nin JPEG2000 algorithm for better picture quality. "},
        TextCase{7, u"Enables user to control DVR at remote PC just as user is \r\nin front of DVR. DVR with built-in "
                    u"transmitter transmits live \r\nor playback images in H.264 algorithm at surprisingly high "
                    u"\r\nspeed. If user enters into playback mode, local DVR also \r\nmoves to playback mode to send "
                    u"playback images to remote \r\nPC at the highest speed. "},
        TextCase{8, u"Enables user to access to many DVRs installed at different location \r\nvia IP network at remote "
                    u"PC. Images transmitted are in JPEG2000 \r\nalgorithm for better picture quality. "},
        TextCase{48, u"&About TAVIK"}, TextCase{49, u"TAVIK Version 1.0"}, TextCase{9, std::nullopt},
        TextCase{47, std::nullopt}, TextCase{51, std::nullopt}, TextCase{32768 + 48, std::nullopt}));

TEST(SkinTavikHelpNotice, AboutBoxNoticeIsOneNonEmptyLine)
{
    // Zero-initialised, so a call that writes nothing reads as empty and fails the first check.
    char16_t buffer[1024] = {};
    tavik().help()(50, buffer);
    const std::u16string notice = text(buffer);
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(notice.find(u"\r\n"), std::u16string::npos);
}

// ---- icon, colours, skin code -------------------------------------------------

TEST(SkinTavikIcon, OnlyFortyEightGivesTheSharedApplicationIcon)
{
    // The icon is compared by address and is not wrapped in BitmapPtr, because the test expects
    // one shared object for 48 on every call.
    const HICON icon = tavik().icon()(48);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(tavik().icon()(48), icon) << "icons are shared, not loaded per call";
    EXPECT_TRUE(isWellFormedIndexed8(*icon));
    EXPECT_GE(icon->width, 16);
    EXPECT_EQ(icon->width, icon->height);
    // 47, 49 and 32768 + 48 sit right around the one accepted number and must all give null.
    for (const std::uint16_t other : {0, 1, 47, 49, 128, 32768 + 48})
        EXPECT_EQ(tavik().icon()(other), nullptr) << other;
}

struct ColourCase {
    std::uint16_t number;
    std::optional<std::uint32_t> expected;
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << "number " << c.number;
}

class TavikColour : public testing::TestWithParam<ColourCase> {};

TEST_P(TavikColour, GivesTheListedColourOrLeavesItUntouched)
{
    // The marker must survive an unlisted number and be overwritten by a listed one.
    std::uint32_t colour = 0xDEADBEEF;
    tavik().colour()(GetParam().number, &colour);
    EXPECT_EQ(colour, GetParam().expected.value_or(0xDEADBEEF));
}

// 11, 12 and 13 share one value and 10 has its own; 9 and 14, just outside that range, leave the
// marker.
INSTANTIATE_TEST_SUITE_P(Skin, TavikColour,
                         testing::Values(ColourCase{10, 0x00460A0Au}, ColourCase{11, 0x0001FEFEu},
                                         ColourCase{12, 0x0001FEFEu}, ColourCase{13, 0x0001FEFEu},
                                         ColourCase{0, std::nullopt}, ColourCase{9, std::nullopt},
                                         ColourCase{14, std::nullopt}, ColourCase{32768 + 10, std::nullopt}));

TEST(SkinTavikCodes, SkinCodeIsTheStandardVariant)
{
    EXPECT_EQ(tavik().skinCode()(), 0u);
}

// ---- caption override file -----------------------------------------------------

class SkinTavikProfile : public testing::Test {
protected:
    // The directory name joins the process id and the test name, for example
    // SkinTavikProfile-1234-CutsLongValuesAt255Units, so separate runs and separate tests never
    // share a Title.ini. The final argument 1 makes setenv replace any existing value.
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
                / ("SkinTavikProfile-" + std::to_string(::getpid()) + "-"
                   + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        ::setenv("VORDEL_CONFIG_DIR", m_dir.c_str(), 1);
        // The library reads the file through the process's code page; fix it for the test.
        ::setenv("VORDEL_CODEPAGE", "UTF-8", 1);
    }
    // Undoes SetUp: later tests in the process see neither variable, and remove_all deletes
    // Title.ini along with the directory.
    void TearDown() override
    {
        ::unsetenv("VORDEL_CONFIG_DIR");
        ::unsetenv("VORDEL_CODEPAGE");
        std::filesystem::remove_all(m_dir);
    }
    void writeTitle(const std::string& content)
    {
        // Binary mode writes the bytes as given, leaving \n and the UTF-8 sequences unchanged; the
        // temporary stream is closed at the end of the statement, before any lookup runs.
        std::ofstream(m_dir / "Title.ini", std::ios::binary) << content;
    }
    std::pair<std::u16string, std::uint32_t> lookup(const char16_t* section, const char16_t* key,
                                                    const char16_t* fallback)
    {
        char16_t buffer[256];
        std::fill(std::begin(buffer), std::end(buffer), u'x');
        // Returns the text together with the count the library reports. Because of the 'x' fill,
        // text() ends in the right place only if the library wrote a terminator.
        const std::uint32_t count = tavik().profile()(section, key, fallback, buffer);
        return {text(buffer), count};
    }

    std::filesystem::path m_dir;
};

TEST_F(SkinTavikProfile, WithoutTitleIniGivesTheDefaultAndItsLength)
{
    // With no Title.ini, the fallback is copied and the count is its length: 10 units for SITE
    // SETUP.
    const auto [value, count] = lookup(u"SITE", u"CAPTION", u"SITE SETUP");
    EXPECT_EQ(value, u"SITE SETUP");
    EXPECT_EQ(count, 10u);
}

TEST_F(SkinTavikProfile, ReadsTheValueBesideTheProgramCaseInsensitivelyAndTrimmed)
{
    // The file holds a comment line, a section spelled Site, a value padded with spaces around =
    // and at its end, an empty value and a second section that reuses caption, so each row below
    // isolates one rule.
    writeTitle("; captions\n[Site]\nCaption =   MY SITES  \nEmpty=\n[OTHER]\ncaption=WRONG\n");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"SITE", u"CAPTION", u"MY SITES"},
        {u"site", u"caption", u"MY SITES"},
        {u"SITE", u"EMPTY", u""},
        {u"SITE", u"MISSING", u"FALLBACK"},
        {u"NOSECTION", u"CAPTION", u"FALLBACK"},
    };
    for (const Case& c : cases) {
        const auto [value, count] = lookup(c.section, c.key, u"FALLBACK");
        EXPECT_EQ(value, c.expected) << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
        // The count equals the returned text's length even when the fallback is used: 8 for
        // FALLBACK and 0 for the empty value.
        EXPECT_EQ(count, c.expected.size());
    }
}

TEST_F(SkinTavikProfile, CutsLongValuesAt255Units)
{
    // 300 units do not fit, so the result keeps 255 and the count says 255, leaving the 256th unit
    // of the buffer for the terminator that text() needs.
    writeTitle("[S]\nK=" + std::string(300, 'A') + "\n");
    const auto [value, count] = lookup(u"S", u"K", u"");
    EXPECT_EQ(value, std::u16string(255, u'A'));
    EXPECT_EQ(count, 255u);
}

TEST_F(SkinTavikProfile, ReadsNonAsciiCaptions)
{
    // The three bytes E2 96 B6 are the UTF-8 form of U+25B6; under the UTF-8 code page they become
    // one UTF-16 unit, so the count is 1 + 2 + 6 = 9 rather than the 11 bytes after =.
    writeTitle("[S]\nK=\xE2\x96\xB6  CAMERA\n");
    const auto [value, count] = lookup(u"S", u"K", u"");
    EXPECT_EQ(value, u"\u25B6  CAMERA");
    EXPECT_EQ(count, 9u);
}

} // namespace
