// Every character the recorder writes on its screen is in its built-in font:
// the font against printable ASCII, and every text the composer draws over the
// screens the recorder can show (every mode, playback status, mark, PTZ
// position, clock and camera title).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dvrsim/video/BitmapFont.h"
#include "dvrsim/video/ScreenComposer.h"
#include "TestTimes.h"

namespace dvrsim {
namespace {

const auto clockAt = test::dvrTimeAt;

// The characters of `texts` that the font has no glyph for, with the text they are in.
std::vector<std::string> missingGlyphs(const std::vector<ScreenText>& texts)
{
    std::vector<std::string> missing;
    for (const ScreenText& t : texts) {
        for (const char c : t.text) {
            if (!BitmapFont::hasGlyph(c))
                missing.push_back(std::string("'") + c + "' in \"" + t.text + "\"");
        }
    }
    return missing;
}

TEST(DvrsimScreenText, TheFontHasEveryPrintableCharacter)
{
    const std::uint8_t* question = BitmapFont::glyph('?');
    for (char c = 0x20; c < 0x7F; ++c) {
        EXPECT_TRUE(BitmapFont::hasGlyph(c)) << "'" << c << "'";
        if (c != '?') {
            EXPECT_NE(BitmapFont::glyph(c), question) << "'" << c << "' is drawn as '?'";
        }
    }
    EXPECT_EQ(BitmapFont::glyph('q'), BitmapFont::glyph('Q')) << "lower case is drawn upper case";
    for (const char c : {'\0', '\t', '\x7F', '\x80', '\xE9'})
        EXPECT_FALSE(BitmapFont::hasGlyph(c)) << int(static_cast<unsigned char>(c));
}

struct ScreenCase {
    const char* name;
    std::uint32_t channels;
    std::vector<std::string> titles;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimScreenTexts : public ::testing::TestWithParam<ScreenCase> {};

// Every mode with and without the key lock, every playback status byte, every
// division and PIP, alarm and recording marks, the PTZ position at its ends,
// clocks with wide years.
TEST_P(DvrsimScreenTexts, AreAllInTheFont)
{
    VideoOptions options;
    options.channels = GetParam().channels;
    options.cameraTitles = GetParam().titles;
    const ScreenComposer composer(options);

    std::vector<StatusSnapshot> screens;
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}) {
        StatusSnapshot s;
        s.channels = options.channelCount();
        s.mode = static_cast<RecorderMode>(mode);
        s.keyLock = mode % 2 == 0;
        for (std::uint32_t i = 0; i < kMaxChannels; ++i)
            s.channelStatus[i] = kChannelAlarmBit | kChannelManualRecordBit;
        for (std::uint8_t tiles : {1, 4, 9, 16}) {
            s.divisionTiles = tiles;
            screens.push_back(s);
        }
    }
    for (int status = 0; status < 0x40; ++status) {
        StatusSnapshot s;
        s.mode = RecorderMode::Play;
        s.playbackStatus = static_cast<std::uint8_t>(status);
        screens.push_back(s);
    }
    for (int end : {-1, 1}) {
        StatusSnapshot s;
        s.mode = RecorderMode::Ptz;
        s.divisionTiles = 1;
        s.ptz = {3, 1000 * end, -1000 * end, 10, 5 * end, 0};
        s.firstChannel = 3;
        screens.push_back(s);
    }
    const vordel::DvrTime clocks[] = {clockAt(2026, 12, 31, 23, 59, 59), clockAt(0, 0, 0, 0, 0, 0),
                                      clockAt(65535, 255, 255, 255, 255, 255)};
    std::size_t checked = 0;
    for (const StatusSnapshot& s : screens) {
        for (const vordel::DvrTime& clock : clocks) {
            const std::vector<ScreenText> texts = composer.texts(s, clock);
            checked += texts.size();
            EXPECT_EQ(missingGlyphs(texts), std::vector<std::string>{}) << "mode " << int(s.mode);
        }
    }
    EXPECT_GT(checked, screens.size()) << "every screen writes something";
}

const ScreenCase kScreenCases[] = {
    {"DefaultTitlesFour", 4, {}},
    {"DefaultTitlesSixteen", 16, {}},
    {"TitlesWithSigns", 8, {"LOBBY & HALL'S #2", "<WEST> {GATE} [B]", "50% @ DOCK; \"A\"|~", "back\\door ^ `x`"}},
    {"TitlesOutsideAscii", 4, {"CAF\xC3\x89 NORD", "\x01\x7F\xFF TAB\t", "\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC 1"}},
};

INSTANTIATE_TEST_SUITE_P(DvrsimScreenText, DvrsimScreenTexts, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes outside printable ASCII are written as one '?' per character.
TEST(DvrsimScreenText, TitlesOutsideTheFontShowOneQuestionMarkPerCharacter)
{
    VideoOptions options;
    options.channels = 4;
    options.cameraTitles = {"CAF\xC3\x89 NORD", "\x01\x7F" "AB", "\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC 1"};
    const ScreenComposer composer(options);
    StatusSnapshot s;
    s.channels = 4;
    s.divisionTiles = 4;
    std::vector<std::string> all;
    for (const ScreenText& t : composer.texts(s, clockAt(2026, 1, 1, 0, 0, 0)))
        all.push_back(t.text);
    for (const char* expected : {"CAF? NORD", "??AB", "??? 1", "CAMERA 4"})
        EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end()) << expected;
}

} // namespace
} // namespace dvrsim
