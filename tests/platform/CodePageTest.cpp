/*
 * Tests CodePage conversion between UTF-16 and named byte encodings. The cases cover round trips
 * both ways, '#' in place of characters or bytes that cannot be converted, long input, the UTF-8
 * fallback for unknown names, and how the configured name is chosen from VORDEL_CODEPAGE or the
 * locale. ScopedEnv sets each variable for one case and restores it afterwards.
 */
#include "platform/CodePage.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace platform {
namespace {

using test::ScopedEnv;

struct ConversionCase {
    const char* name;
    const char* codePage;
    std::u16string_view wide;
    std::string_view bytes;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << c.name;
}

// "카메라1" (camera 1) in UTF-8 and CP949.
const ConversionCase kRoundTrips[] = {
    {"Utf8Ascii", "UTF-8", u"CAM 1", "CAM 1"},
    {"Utf8Hangul", "UTF-8", u"카메라1", "\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC" "1"},
    {"Cp949Hangul", "CP949", u"카메라1", "\xC4\xAB\xB8\xDE\xB6\xF3" "1"},
    {"Cp949Empty", "CP949", u"", ""},
    {"Utf8SurrogatePair", "UTF-8", u"A\U0001F4F7", "A\xF0\x9F\x93\xB7"},
    {"Utf8EmbeddedNul", "UTF-8", std::u16string_view(u"a\0b", 3), std::string_view("a\0b", 3)},
};

class CodePageRoundTripTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CodePageRoundTripTest, BothWays)
{
    const ConversionCase& c = GetParam();
    const CodePage page(c.codePage);
    // ASSERT stops the case if the name was not kept (for example after a fallback to UTF-8),
    // since the byte checks would then mean nothing.
    ASSERT_EQ(page.name(), c.codePage);
    EXPECT_EQ(page.fromUtf16(c.wide), c.bytes);
    EXPECT_EQ(page.toUtf16(c.bytes), c.wide);
}

// The name generator gives each instance a readable name such as
// CodePage/CodePageRoundTripTest.BothWays/Cp949Hangul.
INSTANTIATE_TEST_SUITE_P(CodePage, CodePageRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// What the other side cannot hold, or malformed input, becomes one "#" per character.
TEST(CodePageConvert, UnconvertibleBecomesHash)
{
    EXPECT_EQ(CodePage("ISO-8859-1").fromUtf16(u"카메라1"), "###1");
    EXPECT_EQ(CodePage("ISO-8859-1").fromUtf16(u"caf\u00E9"), "caf\xE9");
    EXPECT_EQ(CodePage("CP949").fromUtf16(u"A\U0001F4F7B"), "A#B") << "a surrogate pair is one character";
    EXPECT_EQ(CodePage("UTF-8").fromUtf16(std::u16string{u'A', char16_t(0xD800), u'B'}), "A#B") << "lone surrogate";
    EXPECT_EQ(CodePage("UTF-8").fromUtf16(std::u16string{u'A', char16_t(0xD800)}), "A#") << "surrogate at the end";
    EXPECT_EQ(CodePage("UTF-8").toUtf16("A\xFF" "B"), u"A#B");
    EXPECT_EQ(CodePage("UTF-8").toUtf16("A\xEC\xB9"), u"A#") << "cut short at the end";
    EXPECT_EQ(CodePage("CP949").toUtf16("\xC4\xAB\xC4"), u"카#");
}

TEST(CodePageConvert, LongTextCrossesBufferBoundaries)
{
    std::u16string wide;
    // Every seventh character, starting at i = 0, has no CP949 form.
    for (int i = 0; i < 1000; ++i)
        wide += i % 7 == 0 ? u"\U0001F4F7" : u"카";
    const CodePage page("CP949");
    const std::string bytes = page.fromUtf16(wide);
    // 143 of these (i = 0, 7, ..., 994) each become a single '#' byte, and the other 857
    // characters take two bytes each: 143 + 1714 = 1857.
    EXPECT_EQ(bytes.size(), 1000u / 7 + 1 + 2 * (1000 - (1000 / 7 + 1)));
    const CodePage utf8("UTF-8");
    // UTF-8 can hold every character, so the round trip must return the input unchanged.
    EXPECT_EQ(utf8.toUtf16(utf8.fromUtf16(wide)), wide);
}

TEST(CodePageConvert, UnknownNameFallsBackToUtf8)
{
    const CodePage page("NO-SUCH-CODEPAGE");
    EXPECT_EQ(page.name(), "UTF-8");
    EXPECT_EQ(page.fromUtf16(u"카"), "\xEC\xB9\xB4");
}

struct ConfiguredCase {
    const char* name;
    const char* override;  // VORDEL_CODEPAGE
    const char* lcAll;
    const char* expected;
};

TEST(CodePageConfigured, FromOverrideOrLocale)
{
    const ConfiguredCase cases[] = {
        {"override", "CP949", "C", "CP949"},
        {"empty override ignored", "", "C.UTF-8", "UTF-8"},
        {"C locale is ASCII, so UTF-8", nullptr, "C", "UTF-8"},
        {"POSIX locale", nullptr, "POSIX", "UTF-8"},
        {"UTF-8 locale", nullptr, "C.UTF-8", "UTF-8"},
        {"unknown locale", nullptr, "xx_NOWHERE.FOO", "UTF-8"},
    };
    for (const ConfiguredCase& c : cases) {
        // A nullptr value unsets the variable; both variables are restored at the end of each
        // pass.
        ScopedEnv override("VORDEL_CODEPAGE", c.override);
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        EXPECT_EQ(CodePage::configuredName(), c.expected) << c.name;
    }
    EXPECT_FALSE(CodePage::system().name().empty());
}

} // namespace
} // namespace platform
