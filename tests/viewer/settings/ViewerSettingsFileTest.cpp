/*
 * Tests loading and saving the viewer's connection settings against a real file in a per-test
 * temporary folder. Each test either writes raw CRLF text in a "[Connect Information]" section and
 * checks what load() returns, or calls save() and checks the bytes or permissions on disk. The
 * parameterised cases check that a value cut short on load is still the same after a save and a
 * second load. SetUp must run before any file access, because it builds the folder and the file
 * path that every helper uses.
 */
#include "viewer/settings/ViewerSettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace viewer {
namespace {

class ViewerSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name go into the folder name, so parallel test processes and
        // separate tests never share a settings file.
        folder = std::filesystem::temp_directory_path()
            / ("viewer-settings-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        file = folder / ViewerSettingsFile::kFileName;
    }
    // The whole folder is removed, so a file written by one test can never be read by the next
    // one.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Binary mode keeps the "\r\n" line ends exactly as written, so the loader sees the same bytes
    // on every platform.
    void writeRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string readRaw() const
    {
        std::ostringstream out;
        out << std::ifstream(file, std::ios::binary).rdbuf();
        return out.str();
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(ViewerSettingsFileTest, MissingFileGivesEmptyFieldsAndNtsc)
{
    const auto fields = ViewerSettingsFile(file).load();
    EXPECT_TRUE(fields.address.empty());
    EXPECT_TRUE(fields.port.empty());
    EXPECT_TRUE(fields.userId.empty());
    EXPECT_TRUE(fields.password.empty());
    EXPECT_TRUE(fields.ntsc);
}

TEST_F(ViewerSettingsFileTest, DisplayTypeOfOtherCaseReadsAsPalAndIsWrittenBackAsPal)
{
    writeRaw("[Connect Information]\r\nURL = 10.0.0.5 \r\nPORT=50000\r\nUSER=admin\r\nPASSWORD=1234\r\n"
             "DISPLAY TYPE=ntsc\r\n");
    ViewerSettingsFile settings(file);
    const auto fields = settings.load();
    EXPECT_EQ(fields.address, u"10.0.0.5");
    EXPECT_EQ(fields.port, u"50000");
    EXPECT_FALSE(fields.ntsc);
    ASSERT_TRUE(settings.save(fields));
    EXPECT_NE(readRaw().find("DISPLAY TYPE=PAL\r\n"), std::string::npos);
}

TEST_F(ViewerSettingsFileTest, SaveWritesAllKeysReadableByItsOwnerOnly)
{
    ViewerSettingsFile settings(file);
    ASSERT_TRUE(settings.save({u"dvr.example", u"5000", u"user", u"1111", true}));
    const auto back = settings.load();
    EXPECT_EQ(back.address, u"dvr.example");
    EXPECT_EQ(back.port, u"5000");
    EXPECT_EQ(back.userId, u"user");
    EXPECT_EQ(back.password, u"1111");
    EXPECT_TRUE(back.ntsc);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the permission bits are compared: 0600 means the owner can read and write, and the
    // group and everyone else get nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ViewerSettingsFileTest, ReadLimitsCutLongValues)
{
    // A 40-character password loads as 19 characters and a 150-character URL loads as 99, so each
    // field has its own limit on load.
    writeRaw("[Connect Information]\r\nPASSWORD=" + std::string(40, '9') + "\r\nURL=" + std::string(150, 'a') + "\r\n");
    const auto fields = ViewerSettingsFile(file).load();
    EXPECT_EQ(fields.password.size(), 19u);
    EXPECT_EQ(fields.address.size(), 99u);
}

// The member pointer picks which field of the loaded struct is compared, so one parameterised test
// covers the password, address and user fields.
struct CutCase {
    const char* name;
    std::string line;          // one entry of the file
    std::u16string ViewerConnectionFields::*field;
    std::u16string expected;
};

// gtest prints this name in failure messages instead of dumping the struct's bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class ViewerSettingsFileCut : public ViewerSettingsFileTest, public ::testing::WithParamInterface<CutCase> {};

// The cut value must survive a save and a reload unchanged. The save must not bring back the text
// that was cut or the blanks left at the cut.
TEST_P(ViewerSettingsFileCut, WhatIsLoadedReadsTheSameAfterASave)
{
    const CutCase& c = GetParam();
    writeRaw("[Connect Information]\r\n" + c.line + "\r\n");
    ViewerSettingsFile settings(file);
    const auto loaded = settings.load();
    EXPECT_EQ(loaded.*c.field, c.expected);
    ASSERT_TRUE(settings.save(loaded));
    EXPECT_EQ(settings.load().*c.field, loaded.*c.field);
}

// "123456789012345678 9" is cut at 19 characters, which leaves a trailing blank that is then
// dropped, giving 18 digits. The 97 'a's and three tabs are cut at 99, and the two tabs that
// remain are trimmed. The text after "x" is all blanks once cut, so the user field is just "x".
// The lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, ViewerSettingsFileCut, ::testing::Values(
    CutCase{"PasswordCutAfterABlank", "PASSWORD=123456789012345678 9", &ViewerConnectionFields::password,
            u"123456789012345678"},
    CutCase{"AddressCutInsideTabs", "URL=" + std::string(97, 'a') + "\t\t\tb", &ViewerConnectionFields::address,
            std::u16string(97, u'a')},
    CutCase{"UserOfBlanksOnlyAfterTheCut", "USER=x" + std::string(60, ' ') + "y", &ViewerConnectionFields::userId,
            u"x"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace viewer
