/*
 * Tests the profile reader and writer on files made in a fresh temporary folder. Reads come from
 * one table of cases fed to a single parameterised test. That test writes the case's file (or
 * none), calls the string or integer reader, and checks the result, the terminating zero and a
 * guard byte past the buffer. Write tests check the exact bytes left on disk after edits,
 * deletions and refused inputs, as well as file modes and that no stray files remain. Structure
 * tests round-trip byte records through hex text with a trailing checksum byte, and check that
 * malformed entries leave the output untouched.
 */
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileDocument.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace platform {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// ---- Reading: one table for GetPrivateProfileString and GetPrivateProfileInt ----

enum class Call { String, Int };

// One row of the read table. Fields marked String are read only when call is Call::String, and
// fields marked Int only for Call::Int, so the unused ones stay zero or empty.
struct ReadCase {
    const char* name;
    std::optional<std::string_view> file;  // nullopt: no file at all
    Call call;
    std::string_view section;
    std::string_view key;
    std::string_view defaultText;  // String
    std::uint32_t bufferSize;      // String
    std::string_view expectedText; // String
    int defaultNumber;             // Int
    int expectedNumber;            // Int
};

// Lets GoogleTest print a failing parameter by its case name instead of dumping the struct's
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

// Four keys in one section with CRLF endings, shared by several cases; PORT is the only numeric
// value.
constexpr std::string_view kSettings =
    "[Connect Information]\r\nURL=10.0.0.5\r\nUSER=admin\r\nPORT=50000\r\nDISPLAY TYPE=PAL\r\n";

// At 300 bytes this is longer than the 260-byte buffer of LongCaptionCutTo259, so the reader must
// keep 259 bytes plus the terminating zero.
const std::string kLongValue(300, 'X');
const std::string kLongFile = "[VIEW]\r\nDISCONNECTED=" + kLongValue + "\r\n";

// Builds a string-read case; the two Int fields are zeroed because the test never reads them for
// Call::String.
ReadCase text(const char* name, std::optional<std::string_view> file, std::string_view section, std::string_view key,
              std::string_view defaultText, std::uint32_t bufferSize, std::string_view expected)
{
    return {name, file, Call::String, section, key, defaultText, bufferSize, expected, 0, 0};
}

// Builds an integer-read case with empty text fields and a buffer size of zero, which the Int
// branch of the test never uses.
ReadCase number(const char* name, std::optional<std::string_view> file, std::string_view section, std::string_view key,
                int defaultNumber, int expected)
{
    return {name, file, Call::Int, section, key, {}, 0, {}, defaultNumber, expected};
}

// Each case pins one rule of the reader. Sections and keys match ignoring case, blanks and tabs
// are trimmed around names and values, LF and a missing final line end are accepted, the first
// match wins, and text is cut to buffer size minus one (ABCDEFGHIJ with size 5 gives ABCD). For
// integers a sign and leading digits count, no digits gives 0 while an empty value gives the
// default, and out-of-range numbers clamp to INT_MAX or INT_MIN.
const ReadCase kReadCases[] = {
    text("ExactMatch", kSettings, "Connect Information", "URL", "", 100, "10.0.0.5"),
    text("SectionIgnoresCase", kSettings, "CONNECT information", "URL", "", 100, "10.0.0.5"),
    text("KeyIgnoresCase", kSettings, "Connect Information", "uSeR", "", 50, "admin"),
    text("BlanksAndTabsAroundValueTrimmed", "[S]\r\nK = \t a b \t \r\n", "S", "K", "", 100, "a b"),
    text("BlanksAroundKeyAndSectionIgnored", "  [ SETUP_INFO ]  \r\n\t NUMBER  =4\r\n", "SETUP_INFO", "NUMBER", "", 10,
         "4"),
    text("LfLineEndings", "[A]\nK=1\n[B]\nK=2\n", "B", "K", "", 10, "2"),
    text("LastLineWithoutLineEnd", "[A]\r\nK=last", "A", "K", "", 10, "last"),
    text("ValueMayHoldEquals", "[A]\r\nK=a=b\r\n", "A", "K", "", 10, "a=b"),
    text("EmptyValueIsNotMissing", "[A]\r\nK=\r\n", "A", "K", "dflt", 10, ""),
    text("MissingFileGivesDefault", std::nullopt, "VIEW", "LOGIN SUCCESS", "LOGIN SUCCESS", 260, "LOGIN SUCCESS"),
    text("MissingSectionGivesDefault", kSettings, "Other", "URL", "none", 100, "none"),
    text("MissingKeyGivesDefault", kSettings, "Connect Information", "PASSWORD", "", 20, ""),
    text("DefaultLosesTrailingBlanks", kSettings, "Connect Information", "X", "NTSC  ", 10, "NTSC"),
    text("KeyOfAnotherSectionDoesNotMatch", "[A]\r\nK=1\r\n[B]\r\nX=2\r\n", "B", "K", "d", 10, "d"),
    text("KeyBeforeAnySectionDoesNotMatch", "K=0\r\n[A]\r\nX=1\r\n", "A", "K", "d", 10, "d"),
    text("CommentLineDoesNotMatch", "[A]\r\n;K=1\r\n", "A", "K", "d", 10, "d"),
    text("LineWithoutEqualsDoesNotMatch", "[A]\r\nK\r\n", "A", "K", "d", 10, "d"),
    text("FirstOfTwoSectionsWins", "[A]\r\nK=1\r\n[a]\r\nK=2\r\n", "A", "K", "", 10, "1"),
    text("FirstOfTwoKeysWins", "[A]\r\nK=1\r\nk=2\r\n", "A", "K", "", 10, "1"),
    text("CutToBufferSizeMinusOne", "[A]\r\nK=ABCDEFGHIJ\r\n", "A", "K", "", 5, "ABCD"),
    text("DefaultIsCutToo", std::nullopt, "A", "K", "ABCDEFGHIJ", 4, "ABC"),
    text("BufferOfOneGivesEmpty", "[A]\r\nK=ABC\r\n", "A", "K", "", 1, ""),
    text("LongCaptionCutTo259", kLongFile, "VIEW", "DISCONNECTED", "DISCONNECTED", 260, std::string_view(kLongValue).substr(0, 259)),
    text("MultibyteBytesKept", "[DVR1]\r\nLOCATION=\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC\t\r\n", "DVR1", "LOCATION", "", 128,
         "\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC"),
    number("Int", kSettings, "Connect Information", "PORT", 1, 50000),
    number("IntIgnoresCase", "[setup_info]\r\nnumber=4\r\n", "SETUP_INFO", "NUMBER", 0, 4),
    number("IntNegative", "[A]\r\nK=-5\r\n", "A", "K", 0, -5),
    number("IntPlusSign", "[A]\r\nK=+7\r\n", "A", "K", 0, 7),
    number("IntTrimmed", "[A]\r\nK= \t42 \r\n", "A", "K", 0, 42),
    number("IntLeadingDigitsOnly", "[A]\r\nK=12abc\r\n", "A", "K", 0, 12),
    number("IntNoDigitsIsZero", "[A]\r\nK=abc\r\n", "A", "K", 9, 0),
    number("IntEmptyValueGivesDefault", "[A]\r\nK=\r\n", "A", "K", 50000, 50000),
    number("IntMissingKeyGivesDefault", "[A]\r\nX=1\r\n", "A", "PORT", 50000, 50000),
    number("IntMissingFileGivesDefault", std::nullopt, "A", "K", -3, -3),
    number("IntTooLargeClamped", "[A]\r\nK=99999999999\r\n", "A", "K", 0, INT_MAX),
    number("IntTooSmallClamped", "[A]\r\nK=-99999999999\r\n", "A", "K", 0, INT_MIN),
};

// Each instance gets its own TempFolder, so no case ever sees another case's test.ini.
class ProfileReadTest : public ::testing::TestWithParam<ReadCase> {
protected:
    TempFolder m_folder;
};

TEST_P(ProfileReadTest, ReadsAsWindowsDoes)
{
    const ReadCase& c = GetParam();
    const auto file = m_folder / "test.ini";
    // Cases without a file leave test.ini absent, which drives the reader's missing-file path.
    if (c.file)
        writeBytes(file, *c.file);

    if (c.call == Call::Int) {
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.defaultNumber, file), c.expectedNumber);
        return;
    }
    // The buffer is 8 bytes longer than the size passed and filled with 0x7F, so a write at index
    // bufferSize or beyond shows up as a changed guard byte.
    std::string buffer(c.bufferSize + 8, '\x7F');
    const std::uint32_t count =
        GetPrivateProfileString(c.section, c.key, c.defaultText, buffer.data(), c.bufferSize, file);
    // The returned count leaves out the terminating zero, so a cut value gives bufferSize minus
    // one, for example 259 in the 260-byte case.
    EXPECT_EQ(count, c.expectedText.size());
    EXPECT_EQ(std::string_view(buffer.data(), count), c.expectedText);
    // The byte right after the text must be the terminator even when nothing was copied, as in
    // BufferOfOneGivesEmpty where count is 0.
    EXPECT_EQ(buffer[count], '\0');
    EXPECT_EQ(buffer[c.bufferSize], '\x7F') << "wrote past the buffer";
    // The overload that returns a std::string must give the same text, cut to the same size, as
    // the buffer form.
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.defaultText, c.bufferSize, file), c.expectedText);
}

// Each generated test is named after its case, so case names must be unique and made of characters
// GoogleTest allows in test names.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ProfileRead, UnreadableFileGivesDefault)
{
    TempFolder folder;
    const auto file = folder / "dir.ini";
    // A directory stands where the file should be, so the path exists but cannot be read as a
    // file; both the reader and ProfileDocument::load must treat it as absent.
    std::filesystem::create_directory(file);
    EXPECT_EQ(GetPrivateProfileString("A", "K", "d", 10, file), "d");
    EXPECT_FALSE(ProfileDocument::load(file).has_value());
}

// ---- Writing ----

class ProfileWriteTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    // The file does not exist until a test writes it, and it lives in that test's own folder.
    std::filesystem::path m_file = m_folder / "VordelZAZInfo.INF";
};

TEST_F(ProfileWriteTest, CreatesFileSectionAndKeyWithCrLf)
{
    ASSERT_TRUE(WritePrivateProfileString("Connect Information", "URL", "10.0.0.5", m_file));
    ASSERT_TRUE(WritePrivateProfileString("Connect Information", "USER", "admin", m_file));
    ASSERT_TRUE(WritePrivateProfileString("Other", "K", "V", m_file));
    // Every line ends in CRLF, and a new section after existing text is preceded by one empty
    // line.
    EXPECT_EQ(readBytes(m_file), "[Connect Information]\r\nURL=10.0.0.5\r\nUSER=admin\r\n\r\n[Other]\r\nK=V\r\n");
    EXPECT_EQ(GetPrivateProfileString("connect information", "user", "", 50, m_file), "admin");
}

TEST_F(ProfileWriteTest, KeepsEveryOtherLine)
{
    // The input uses LF endings and includes a comment, a line without '=', and a key line with
    // blanks and a trailing '; old'.
    writeBytes(m_file,
               "; settings\n"
               "[Connect Information]\n"
               "  URL = 10.0.0.5 ; old\n"
               "junk line\n"
               "PORT=50000\n"
               "\n"
               "[Other]\n"
               "k=v\n");
    ASSERT_TRUE(WritePrivateProfileString("CONNECT INFORMATION", "url", "192.168.0.9", m_file));
    ASSERT_TRUE(WritePrivateProfileString("Connect Information", "DISPLAY TYPE", "PAL", m_file));
    ASSERT_TRUE(WritePrivateProfileString("New", "A", " spaced ", m_file));
    // The matched URL line keeps the file's own key spelling (URL, not the url that was written)
    // and drops its blanks and its '; old' tail. The new key goes after PORT, the section's last
    // key line, ahead of the empty line. Every line now ends in CRLF.
    EXPECT_EQ(readBytes(m_file),
              "; settings\r\n"
              "[Connect Information]\r\n"
              "URL=192.168.0.9\r\n"
              "junk line\r\n"
              "PORT=50000\r\n"
              "DISPLAY TYPE=PAL\r\n"
              "\r\n"
              "[Other]\r\n"
              "k=v\r\n"
              "\r\n"
              "[New]\r\n"
              "A= spaced \r\n");
    // The value was stored with its surrounding blanks but reads back trimmed.
    EXPECT_EQ(GetPrivateProfileString("New", "A", "", 20, m_file), "spaced");
}

TEST_F(ProfileWriteTest, NullValueDeletesKeyAndNullKeyDeletesSection)
{
    writeBytes(m_file, "[DVR1]\r\nIP=1.1.1.1\r\nPORT=1\r\n\r\n[DVR2]\r\nIP=2.2.2.2\r\n\r\n[DVR3]\r\nIP=3.3.3.3\r\n");
    // A missing value deletes one key, and matching ignores case, so dvr1/port removes PORT from
    // [DVR1].
    ASSERT_TRUE(WritePrivateProfileString("dvr1", "port", std::nullopt, m_file));
    // A missing key deletes the whole section; the expected text keeps exactly one empty line
    // between DVR1 and DVR3.
    ASSERT_TRUE(WritePrivateProfileString("DVR2", std::nullopt, std::nullopt, m_file));
    EXPECT_EQ(readBytes(m_file), "[DVR1]\r\nIP=1.1.1.1\r\n\r\n[DVR3]\r\nIP=3.3.3.3\r\n");
    // Deleting what is not there succeeds and changes nothing.
    EXPECT_TRUE(WritePrivateProfileString("DVR2", std::nullopt, std::nullopt, m_file));
    EXPECT_TRUE(WritePrivateProfileString("DVR1", "NONE", std::nullopt, m_file));
    const auto missing = m_folder / "missing.ini";
    // A delete aimed at a file that does not exist reports success and creates no file.
    EXPECT_TRUE(WritePrivateProfileString("A", "K", std::nullopt, missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The index must follow edits: a document keeps answering after keys and
// sections before the one read were inserted or removed.
TEST_F(ProfileWriteTest, DocumentIndexFollowsEdits)
{
    // The text starts with LF endings; text() later gives it back with CRLF.
    ProfileDocument document = ProfileDocument::fromText("[A]\nK1=1\n\n[B]\nK=b\n[C]\nK=c\n");
    ASSERT_TRUE(document.writeString("A", "K0", "0"));
    // removeSection matches ignoring case, so "b" removes [B] together with its key line.
    ASSERT_TRUE(document.removeSection("b"));
    ASSERT_TRUE(document.removeKey("A", "K1"));
    EXPECT_EQ(document.value("C", "K"), "c");
    EXPECT_EQ(document.value("A", "K0"), "0");
    EXPECT_FALSE(document.value("A", "K1"));
    EXPECT_FALSE(document.hasSection("B"));
    ASSERT_TRUE(document.writeString("B", "K", "new"));
    // The re-added B is appended at the end after an empty line, not put back at its old place.
    EXPECT_EQ(document.text(), "[A]\r\nK0=0\r\n\r\n[C]\r\nK=c\r\n\r\n[B]\r\nK=new\r\n");
    EXPECT_EQ(document.sectionNames(), (std::vector<std::string_view>{"A", "C", "B"}));
    // Header names are trimmed and kept as written. Names differing only in case are both listed,
    // the key before any header adds nothing, and the unclosed header [b still yields b.
    EXPECT_EQ(ProfileDocument::fromText("x=1\n[ a ]\n[A]\n[b\n").sectionNames(),
              (std::vector<std::string_view>{"a", "A", "b"}));
}

// A value that carries a line break would add keys or sections of its own
// (a password like "x\r\n[Other]"), so such writes are refused.
TEST_F(ProfileWriteTest, RefusesNamesAndValuesThatWouldAddLines)
{
    writeBytes(m_file, "[A]\r\nK=1\r\n");
    struct Refused {
        std::string_view section, key, value;
    };
    // The refused writes are: a line break in a value or section, a key holding '=' or starting
    // with ';', an empty key or section, and a section holding ']'.
    const Refused refused[] = {
        {"A", "PASSWORD", "x\r\n[Other]\r\nK=2"}, {"A", "PASSWORD", "x\ny"}, {"A", "K=2", "v"},
        {"A", "", "v"},  {"A", ";K", "v"},   {"A]", "K", "v"},        {"", "K", "v"},
        {"A\n", "K", "v"},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, m_file)) << r.section << "/" << r.key;
    // After every refusal the file is still byte for byte what was written before.
    EXPECT_EQ(readBytes(m_file), "[A]\r\nK=1\r\n");
}

TEST_F(ProfileWriteTest, FileModes)
{
    // OwnerOnly makes the new file readable and writable by its owner alone, mode 0600.
    ASSERT_TRUE(WritePrivateProfileString("A", "PWD", "secret", m_file, FilePrivacy::OwnerOnly));
    struct stat info {};
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_EQ(::chmod(m_file.c_str(), 0640), 0);
    // This write passes no privacy argument, so the mode checked next can only come from the
    // existing file.
    ASSERT_TRUE(WritePrivateProfileString("A", "K", "v", m_file));
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a rewrite keeps the file's mode";

    // Nothing but the file is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1);
}

TEST_F(ProfileWriteTest, UnreadableOrUnwritableFileIsNotReplaced)
{
    const auto dir = m_folder / "dir.ini";
    std::filesystem::create_directory(dir);
    // Writing where a directory stands fails and leaves the directory in place.
    EXPECT_FALSE(WritePrivateProfileString("A", "K", "v", dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A path inside a folder that does not exist makes the write fail.
    EXPECT_FALSE(WritePrivateProfileString("A", "K", "v", m_folder / "no such folder" / "x.ini"));
}

// ---- Structure entries ----

TEST(ProfileStruct, HexWithChecksumRoundTrip)
{
    TempFolder folder;
    const auto file = folder / "VordelRemoteSetup.inf";
    const std::array<unsigned char, 3> small{0x01, 0xAB, 0xFF};  // sum 0x1AB -> checksum AB
    ASSERT_TRUE(WritePrivateProfileStruct("SETUP_INFO", "DEFAULT", small.data(), small.size(), file));
    // Hex digits are upper case, and the checksum byte AB follows the data with no separator.
    EXPECT_EQ(readBytes(file), "[SETUP_INFO]\r\nDEFAULT=01ABFFAB\r\n");

    std::array<unsigned char, 172> record{};  // the size of the setup defaults record
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i * 37 + 11);
    ASSERT_TRUE(WritePrivateProfileStruct("SETUP_INFO", "DEFAULT", record.data(), record.size(), file));
    std::array<unsigned char, 172> back{};
    // Section and key are given in lower case, which checks that the struct reader also matches
    // ignoring case.
    ASSERT_TRUE(GetPrivateProfileStruct("setup_info", "default", back.data(), back.size(), file));
    EXPECT_EQ(back, record);

    // A null record of size zero leaves no readable record under the key, as the failing read
    // after it shows.
    ASSERT_TRUE(WritePrivateProfileStruct("SETUP_INFO", "DEFAULT", nullptr, 0, file));
    EXPECT_FALSE(GetPrivateProfileStruct("SETUP_INFO", "DEFAULT", back.data(), back.size(), file));
}

TEST(ProfileStruct, RejectsWrongLengthChecksumOrDigits)
{
    struct Bad {
        const char* why;
        std::string_view value;
    };
    // A good entry for the bytes 01 AB FF is "01ABFFAB".
    const Bad bad[] = {
        {"one byte short", "01ABAC"},   {"one byte long", "01ABFF00AB"}, {"odd length", "01ABFFAB0"},
        {"checksum off by one", "01ABFFAC"}, {"not hex", "01ABFGAB"},   {"missing", ""},
    };
    TempFolder folder;
    const auto file = folder / "x.inf";
    // A 3-byte record needs exactly 8 hex digits, two per byte plus two for the checksum. So 6, 10
    // and 9 digits fail on length alone, and 01ABFFAC fails only on its checksum.
    for (const Bad& b : bad) {
        writeBytes(file, "[S]\r\nK=" + std::string(b.value) + "\r\n");
        // The output starts as 7, 7, 7 so that any partial write before a rejection is caught.
        std::array<unsigned char, 3> out{7, 7, 7};
        EXPECT_FALSE(GetPrivateProfileStruct("S", "K", out.data(), out.size(), file)) << b.why;
        EXPECT_EQ(out, (std::array<unsigned char, 3>{7, 7, 7})) << b.why << ": output touched";
    }
    // The struct reader accepts lower-case digits and trims blanks around the value, as it does
    // for other values.
    writeBytes(file, "[S]\r\nK= 01abffab \r\n");
    std::array<unsigned char, 3> out{};
    EXPECT_TRUE(GetPrivateProfileStruct("S", "K", out.data(), out.size(), file)) << "lower case and blanks";
    EXPECT_EQ(out, (std::array<unsigned char, 3>{0x01, 0xAB, 0xFF}));
}

} // namespace
} // namespace platform
