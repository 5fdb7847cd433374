/*
 * Checks the pure rules behind the launcher's screens: the main window's text lines, the layout of
 * the help box and its line strips, the window shape cut from a palette bitmap, and the site
 * editor's field checks and port clamping. Most cases are parameterized tables whose name field
 * becomes the test name.
 */
#include "launcher/core/HelpBoxLayout.h"
#include "launcher/core/MainWindowTexts.h"
#include "launcher/core/SiteEditRules.h"
#include "launcher/core/WindowShape.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using namespace vordel::launcher;

// ---- the ID and address lines -------------------------------------------

struct LineCase {
    // Becomes the test name through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::u16string address;
    std::u16string shown;
};

class AddressLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(AddressLineTest, LongAddressesAreCut)
{
    EXPECT_EQ(addressLine(GetParam().address), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressLineTest,
    ::testing::Values(LineCase{"SixteenShowInFull", u"192.168.100.200x", u"IP : 192.168.100.200x "},
                      LineCase{"SeventeenAreCut", u"192.168.100.200xy", u"IP : 192.168.100.200..."},
                      LineCase{"LongName", u"recorder.example.com", u"IP : recorder.exampl..."},
                      LineCase{"Empty", u"", u"IP :  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindowTexts, UserIdInFullAndVersion)
{
    // The ID line is not cut, even at 25 characters.
    EXPECT_EQ(userIdLine(u"administrator-of-the-site"), u"ID : administrator-of-the-site ");
    EXPECT_EQ(versionLine(u"1.0.0.0"), u"Ver 1.0.0.0");
    // A 60-character version gives a 50-character line.
    EXPECT_EQ(versionLine(std::u16string(60, u'9')).size(), 50u);
}

// ---- help box ------------------------------------------------------------

struct HelpCase {
    const char* name;
    std::u16string text;
    platform::Rect box;
    std::vector<int> stripTops;
};

class HelpBoxTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpBoxTest, BoxAndLineStrips)
{
    const platform::Rect rect{100, 300, 600, 400};  // 100 high
    const HelpBoxLayout layout = layoutHelpBox(rect, GetParam().text);
    EXPECT_EQ(layout.box, GetParam().box);
    std::vector<int> tops;
    for (const auto& line : layout.lines) {
        tops.push_back(line.strip.top);
        // Every strip spans 116 to 595 and is 20 high, whatever the text.
        EXPECT_EQ(line.strip.left, 116);
        EXPECT_EQ(line.strip.right, 595);
        EXPECT_EQ(line.strip.height(), 20);
    }
    EXPECT_EQ(tops, GetParam().stripTops);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HelpBoxTest,
    ::testing::Values(
        HelpCase{"OneLine", u"one", {100, 300, 600, 400}, {340}},                       // 300 + 100/2 - 10
        HelpCase{"TwoLines", u"a\r\nb", {100, 300, 600, 400}, {323, 363}},             // 100/3 - 10, 40 apart
        HelpCase{"ThreeLines", u"a\r\nb\r\nc", {100, 300, 600, 400}, {315, 345, 375}},  // 100/4 - 10, 30 apart
        // Four lines: top 300 - 24 + 16, bottom 400 + 48 - 32; first strip 15 - 3 below the top.
        HelpCase{"FourLinesGrow", u"a\r\nb\r\nc\r\nd", {100, 292, 600, 416}, {304, 334, 364, 394}},
        HelpCase{"SixLines", u"1\r\n2\r\n3\r\n4\r\n5\r\n6", {100, 276, 600, 448}, {286, 316, 346, 376, 406, 436}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpBox, LinesKeepTheirText)
{
    // Lines split on CRLF keep their trailing blanks.
    const HelpBoxLayout layout = layoutHelpBox({0, 0, 10, 10}, u"first \r\nsecond");
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, u"first ");
    EXPECT_EQ(layout.lines[1].text, u"second");
}

// ---- window shape --------------------------------------------------------

TEST(WindowShape, KeyColourPixelsAreOutside)
{
    // Palette: 0 key (255, 0, 255), 1 green 16 (still key), 2 green 17 (inside), 3 blue-ish (inside).
    platform::Bitmap bitmap;
    bitmap.width = 6;
    bitmap.height = 2;
    // The stride exceeds the width, so the two padding bytes in each row are never read as pixels.
    bitmap.stride = 8;
    bitmap.palette = {0xFFFF00FF, 0xFFFF10FF, 0xFFFF11FF, 0xFF0000FF};
    bitmap.pixels = {0, 3, 3, 1, 2, 0, 0, 0,   // row 0: runs 1..3 and 4..5
                     3, 3, 3, 3, 3, 3, 0, 0};  // row 1: all inside
    // Each run is a one-row rectangle from its first inside pixel to just past its last, listed
    // row by row.
    EXPECT_EQ(windowShapeRuns(bitmap),
              (std::vector<platform::Rect>{{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 6, 2}}));
    platform::Bitmap broken = bitmap;
    // Ten bytes are fewer than stride times height (16), so the bitmap gives no runs at all.
    broken.pixels.resize(10);
    EXPECT_TRUE(windowShapeRuns(broken).empty());
}

// ---- the site editor -----------------------------------------------------

struct EditCase {
    const char* name;
    SiteEditFields fields;
    std::u16string error;  // empty: accepted
};

class SiteEditorTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(SiteEditorTest, ChecksInOrder)
{
    // The result is either the built SiteRecord or a Caption naming the first failed check.
    const auto result = siteFromFields(GetParam().fields);
    if (GetParam().error.empty()) {
        ASSERT_TRUE(std::holds_alternative<SiteRecord>(result));
    } else {
        ASSERT_TRUE(std::holds_alternative<Caption>(result));
        EXPECT_EQ(std::get<Caption>(result).text, GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SiteEditorTest,
    ::testing::Values(EditCase{"Accepted", {u"10.0.0.1", u"50000", u"Gate", u"admin", u"1234"}, u""},
                      EditCase{"EmptyPasswordIsFine", {u"10.0.0.1", u"1", u"", u"admin", u""}, u""},
                      EditCase{"HighestPort", {u"10.0.0.1", u"65530", u"", u"admin", u""}, u""},
                      EditCase{"EmptyAddressFirst", {u"", u"0", u"", u"", u""}, u"ADDRESS EMPTY"},
                      EditCase{"PortZero", {u"10.0.0.1", u"0", u"", u"", u""}, u"INVALID PORT"},
                      EditCase{"PortNotANumber", {u"10.0.0.1", u"", u"", u"admin", u""}, u"INVALID PORT"},
                      EditCase{"PortAboveHighest", {u"10.0.0.1", u"65531", u"", u"admin", u""}, u"INVALID PORT"},
                      EditCase{"EmptyUserId", {u"10.0.0.1", u"80", u"", u"", u"pw"}, u"USER ID EMPTY"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SiteEditor, EditingADdnsSiteMakesItAnAddressSite)
{
    // A 40-character location is cut to 29. The editor always yields type 0 and clears both DDNS
    // fields.
    const auto result = siteFromFields({u"10.0.0.1", u"50000", std::u16string(40, u'L'), u"admin", u"1234"});
    const SiteRecord& site = std::get<SiteRecord>(result);
    EXPECT_EQ(site.type, 0);
    EXPECT_FALSE(site.isDdns());
    EXPECT_TRUE(site.ddnsMember.empty());
    EXPECT_TRUE(site.ddnsName.empty());
    EXPECT_TRUE(site.usable());
    EXPECT_EQ(site.location.size(), 29u);
    // Row text 3 is the type column, "IP" or "DDNS".
    EXPECT_EQ(siteRowTexts(site)[3], u"IP");
    SiteRecord ddns = site;
    ddns.type = 1;
    // Only the type differs, so the row shows address, location, port, type and ID, and never the
    // password.
    EXPECT_EQ(siteRowTexts(ddns), (std::array<std::u16string, 5>{u"10.0.0.1", site.location, u"50000", u"DDNS", u"admin"}));
}

TEST(SiteEditor, PortAboveTheHighestIsReplacedAtOnce)
{
    // Text above 65530 is replaced by 65530; shorter or empty text is left as typed.
    EXPECT_EQ(clampPortText(u"65531"), u"65530");
    EXPECT_EQ(clampPortText(u"99999"), u"65530");
    EXPECT_EQ(clampPortText(u"65530"), u"65530");
    EXPECT_EQ(clampPortText(u"6553"), u"6553");
    EXPECT_EQ(clampPortText(u""), u"");
    EXPECT_EQ(defaultNewSitePort(LauncherVariant::Standard), 50000);
    EXPECT_EQ(defaultNewSitePort(LauncherVariant::Customer), 5000);
}

} // namespace
