/*
 * Tests the platform path helpers. It checks how the windows folder is chosen from
 * VORDEL_WINDOWS_DIR, XDG_CONFIG_HOME or HOME and created as private, and it checks the program,
 * config, cache and module folders. It also checks file writes that replace a file whole or create
 * it for the owner only. The fixture clears every variable these helpers read and points HOME at a
 * fresh temporary folder, so each test starts from the same known environment.
 */
#include "platform/Paths.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>
#include <string>

// extern "C" gives an unmangled name; the test expects its address to lie in the module at
// VORDEL_TEST_MODULE_DIR.
extern "C" int vordelPathsTestModuleFunction();

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::writeBytes;

unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    // Only the permission bits are kept. A failed stat returns 0xFFFF, which is above 07777 and so
    // never equals an expected mode.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFu;
}

// Every variable the folders depend on, set per case and restored after.
class PathsTest : public ::testing::Test {
protected:
    // Declared first so the folder exists before m_home takes its path; members are destroyed in
    // reverse order, so the variables are restored before the folder is removed.
    TempFolder m_folder;
    ScopedEnv m_windows{"VORDEL_WINDOWS_DIR", nullptr};
    ScopedEnv m_config{"VORDEL_CONFIG_DIR", nullptr};
    ScopedEnv m_xdgConfig{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv m_xdgCache{"XDG_CACHE_HOME", nullptr};
    ScopedEnv m_home{"HOME", m_folder.path().c_str()};
};

struct WindowsDirCase {
    const char* name;
    const char* windowsDir;  // relative to the temp folder; nullptr: unset
    const char* xdgConfig;   // the same; "relative": a relative path, which is ignored
    const char* expected;    // relative to the temp folder
};

void PrintTo(const WindowsDirCase& c, std::ostream* out)
{
    *out << c.name;
}

class PathsWindowsDirectoryTest : public PathsTest, public ::testing::WithParamInterface<WindowsDirCase> {};

TEST_P(PathsWindowsDirectoryTest, ChoosesAndCreatesPrivateFolder)
{
    const WindowsDirCase& c = GetParam();
    // Turns a case path into an absolute path inside the temp folder, or an empty string for
    // nullptr.
    auto inFolder = [&](const char* relative) -> std::string {
        return relative == nullptr ? std::string() : (m_folder.path() / relative).string();
    };
    const std::string windows = inFolder(c.windowsDir);
    // The relative value is set literally rather than under the temp folder, to check that a
    // relative XDG_CONFIG_HOME is ignored.
    const std::string xdg = c.xdgConfig != nullptr && std::string_view(c.xdgConfig) == "relative" ? "relative/cfg"
                                                                                                     : inFolder(c.xdgConfig);
    ScopedEnv windowsEnv("VORDEL_WINDOWS_DIR", c.windowsDir ? windows.c_str() : nullptr);
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", c.xdgConfig ? xdg.c_str() : nullptr);

    const fs::path dir = windowsDirectory();
    EXPECT_EQ(dir, m_folder / c.expected);
    ASSERT_TRUE(fs::is_directory(dir));
    // A folder the helper creates gets mode 0700, whichever source chose it.
    EXPECT_EQ(modeOf(dir), 0700u);
}

const WindowsDirCase kWindowsDirCases[] = {
    {"Override", "win", "xdg", "win"},
    {"OverrideNested", "a/b/win", nullptr, "a/b/win"},
    {"XdgConfigHome", nullptr, "xdg", "xdg/vordel"},
    {"HomeConfig", nullptr, nullptr, ".config/vordel"},
    {"RelativeXdgIgnored", nullptr, "relative", ".config/vordel"},
};

INSTANTIATE_TEST_SUITE_P(Paths, PathsWindowsDirectoryTest, ::testing::ValuesIn(kWindowsDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathsTest, ExistingWindowsDirectoryKeepsItsMode)
{
    const fs::path dir = m_folder / "shared";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0755);
    ScopedEnv env("VORDEL_WINDOWS_DIR", dir.c_str());
    EXPECT_EQ(windowsDirectory(), dir);
    EXPECT_EQ(modeOf(dir), 0755u);
}

TEST_F(PathsTest, ProgramAndConfigDirectory)
{
    // The program folder, and its CONFIG subfolder as the default config folder, come from the
    // build-time path of the test program.
    EXPECT_EQ(programDirectory(), fs::path(VORDEL_TEST_PROGRAM_DIR));
    EXPECT_EQ(configDirectory(), fs::path(VORDEL_TEST_PROGRAM_DIR) / "CONFIG");
    const fs::path config = m_folder / "cfg";
    ScopedEnv env("VORDEL_CONFIG_DIR", config.c_str());
    EXPECT_EQ(configDirectory(), config);
}

TEST_F(PathsTest, EventCacheDirectory)
{
    // With XDG_CACHE_HOME unset, the cache folder lives under HOME/.cache.
    EXPECT_EQ(eventCacheDirectory(), m_folder / ".cache" / "VordelSearchEvent");
    const fs::path cache = m_folder / "cache";
    ScopedEnv env("XDG_CACHE_HOME", cache.c_str());
    EXPECT_EQ(eventCacheDirectory(), cache / "VordelSearchEvent");
}

TEST_F(PathsTest, ModuleDirectoryOfLibraryAndProgram)
{
    ASSERT_EQ(vordelPathsTestModuleFunction(), 42);
    EXPECT_EQ(moduleDirectory(reinterpret_cast<const void*>(&vordelPathsTestModuleFunction)),
              fs::path(VORDEL_TEST_MODULE_DIR));
    // A static object lives in the program image, so its address resolves to the program folder.
    static const int inProgram = 0;
    EXPECT_EQ(moduleDirectory(&inProgram), fs::path(VORDEL_TEST_PROGRAM_DIR));
    // A null address belongs to no module and gives an empty path.
    EXPECT_EQ(moduleDirectory(nullptr), fs::path());
}

TEST_F(PathsTest, WriteFileReplacing)
{
    const fs::path file = m_folder / "H264Site.ini";
    // OwnerOnly writes the file with mode 0600.
    ASSERT_TRUE(writeFileReplacing(file, "first", FilePrivacy::OwnerOnly));
    EXPECT_EQ(readBytes(file), "first");
    EXPECT_EQ(modeOf(file), 0600u);

    ::chmod(file.c_str(), 0640);
    // Without OwnerOnly the existing 0640 mode is kept; the embedded NUL shows the content is
    // written by its length, not as a C string.
    ASSERT_TRUE(writeFileReplacing(file, std::string("sec\0nd", 6)));
    EXPECT_EQ(readBytes(file), std::string("sec\0nd", 6));
    EXPECT_EQ(modeOf(file), 0640u);

    // OwnerOnly tightens the mode again, even for empty content.
    ASSERT_TRUE(writeFileReplacing(file, "", FilePrivacy::OwnerOnly));
    EXPECT_EQ(readBytes(file), "");
    EXPECT_EQ(modeOf(file), 0600u);

    EXPECT_FALSE(writeFileReplacing(m_folder / "missing" / "x.ini", "x"));
    // replaceFile reports the same failures as error codes.
    EXPECT_EQ(replaceFile(m_folder / "missing" / "x.ini", "x"), std::errc::no_such_file_or_directory);
    const fs::path dir = m_folder / "dir";
    fs::create_directory(dir);
    EXPECT_FALSE(writeFileReplacing(dir, "x")) << "a folder is not replaced by a file";
    EXPECT_EQ(replaceFile(dir, "x"), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(dir));
    // Only the file and the folder remain: no temporary files left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), {}), 2);
}

TEST_F(PathsTest, CreatePrivateFile)
{
    const fs::path file = m_folder / "new.ini";
    ASSERT_TRUE(createPrivateFile(file));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(readBytes(file), "");

    const fs::path existing = m_folder / "old.ini";
    writeBytes(existing, "PWD=x\r\n");
    ::chmod(existing.c_str(), 0644);
    // An existing file is not truncated: its content stays and only its mode drops to 0600.
    ASSERT_TRUE(createPrivateFile(existing));
    EXPECT_EQ(modeOf(existing), 0600u);
    EXPECT_EQ(readBytes(existing), "PWD=x\r\n");

    // A missing parent folder is not created, so the call fails.
    EXPECT_FALSE(createPrivateFile(m_folder / "missing" / "x.ini"));
}

} // namespace
} // namespace platform
