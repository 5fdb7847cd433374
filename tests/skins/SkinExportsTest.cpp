/*
 * Checks each skin library's dynamic exports against the set its table row lists, in two ways: by
 * resolving every lookup name through SkinLibrary, and by listing the library's defined dynamic
 * symbols with nm and checking each one's version suffix. A second test copies one library under
 * the client's file name and reads the window rectangle, background size and skin code through the
 * shared lookups. It then replaces the file with another library and reads them again, expecting
 * the new library's values. Each case's name serves as the test suffix and as the expected version
 * node.
 */
#include "tests/skins/SkinLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

using namespace skintest;

namespace {

// One parameter row; name also forms the version node "<name>_1.0", so it must match that
// library's version script.
struct LibraryCase {
    const char* name;
    const char* path;
    std::set<Export> exports;
};

// Lets gtest print a case by its name alone in failure messages.
void PrintTo(const LibraryCase& c, std::ostream* os)
{
    *os << c.name;
}

// Any Export missing from a row must not resolve in that library, so a new export in a library
// needs its entry here too.
const LibraryCase kLibraries[] = {
    {"SkinManagerTAVIK", SKIN_TAVIK_PATH,
     {Export::Rect, Export::Bitmap, Export::Four, Export::FourEx, Export::Name, Export::Help, Export::Icon,
      Export::Colour, Export::SkinCode, Export::Profile}},
    {"SkinPackSetup", SKIN_SETUP_PATH,
     {Export::Rect, Export::Bitmap, Export::Four, Export::FourEx, Export::Name, Export::Colour, Export::VendorId,
      Export::Profile}},
    {"SkinPackBackup", SKIN_BACKUP_PATH, {Export::Rect, Export::Bitmap, Export::Four, Export::FourEx, Export::SkinCode}},
};

class SkinExports : public testing::TestWithParam<LibraryCase> {};

TEST_P(SkinExports, ExportsExactlyItsRowsOfTheLookupTable)
{
    const SkinLibrary library(GetParam().path);
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    // Resolution must succeed exactly when the row lists the export, since a set holds each one
    // once or not at all.
    for (const Export e : kAllExports)
        EXPECT_EQ(library.exports(e), GetParam().exports.count(e) == 1) << symbolOf(e);
}

// Every SMAPI_* name carries its library's own version node (NAME_1.0), so a
// process that loads two skin libraries binds each caller to the library it
// was linked with, not to the one loaded first.
TEST_P(SkinExports, ExportsNothingElseUnderItsOwnVersion)
{
    // nm's error output is discarded; an empty listing together with a failing pclose status is
    // then treated as nm being absent.
    const std::string command = std::string("nm -D --defined-only ") + GetParam().path + " 2>/dev/null";
    const std::string version = std::string("@@") + GetParam().name + "_1.0";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> symbols;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        // nm lines end in the symbol after the last space, e.g. "... T
        // _Z17SMAPI_GetVendorIDv@@SkinPackSetup_1.0".
        const std::size_t space = text.find_last_of(' ');
        if (space == std::string::npos)
            continue;
        std::string symbol = text.substr(space + 1);
        // fgets keeps the line ending; trimming it keeps it out of the version comparison.
        symbol.erase(symbol.find_last_not_of("\r\n") + 1);
        // The linker adds the version script's own node names as absolute symbols.
        if (text.find(" A ") != std::string::npos)
            continue;
        // An unversioned symbol compares as "(none)" so the failure shows it lacked a version; the
        // part before '@', or the whole name, is collected.
        const std::size_t at = symbol.find('@');
        EXPECT_EQ(at == std::string::npos ? std::string("(none)") : symbol.substr(at), version) << symbol;
        symbols.insert(symbol.substr(0, at));
    }
    const int status = ::pclose(pipe);
    // When nm ran and succeeded, the test falls through even if it read nothing, so the comparison
    // below still runs.
    if (symbols.empty() && status != 0)
        GTEST_SKIP() << "nm is not available";
    std::set<std::string> expected;
    for (const Export e : GetParam().exports)
        expected.insert(symbolOf(e));
    EXPECT_EQ(symbols, expected);
}

// Case names become suffixes, e.g.
// Skin/SkinExports.ExportsExactlyItsRowsOfTheLookupTable/SkinPackSetup.
INSTANTIATE_TEST_SUITE_P(Skin, SkinExports, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

// What a client sees through the lookups every library shares.
struct SkinView {
    platform::Rect window;
    int backgroundWidth = 0;
    int backgroundHeight = 0;
    // Starts at all ones so that a zero read proves the lookup answered.
    std::uint32_t skinCode = 0xFFFFFFFF;
};

// Calls the Rect, Bitmap and SkinCode lookups without checking them, so the library must export
// all three. The rectangle starts at kPreset, and a null background leaves both sizes at zero.
SkinView look(const SkinLibrary& library)
{
    SkinView view;
    view.window = kPreset;
    library.rect()(0, &view.window);
    BitmapPtr background(library.bitmap()(0));
    if (background) {
        view.backgroundWidth = background->width;
        view.backgroundHeight = background->height;
    }
    view.skinCode = library.skinCode()();
    return view;
}

TEST(SkinSwap, AnotherLibraryWithTheSameExportsUnderTheSameFileNameReskinsTheClient)
{
    // The process id keeps separate runs from sharing one folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("SkinSwap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path clientFile = folder / "libSkinManagerTAVIK.so";

    std::filesystem::copy_file(SKIN_TAVIK_PATH, clientFile, std::filesystem::copy_options::overwrite_existing);
    SkinView original;
    {
        // The scope closes the library before the file is replaced, so the second open does not
        // get the still-loaded first library back.
        const SkinLibrary library(clientFile.string());
        ASSERT_TRUE(library.loaded()) << ::dlerror();
        original = look(library);
    }
    // Swap the file: the backup skin answers the same calls.
    std::filesystem::remove(clientFile);
    std::filesystem::copy_file(SKIN_BACKUP_PATH, clientFile);
    SkinView swapped;
    {
        const SkinLibrary library(clientFile.string());
        ASSERT_TRUE(library.loaded()) << ::dlerror();
        swapped = look(library);
    }
    std::filesystem::remove_all(folder);

    EXPECT_EQ(original.window, (platform::Rect{0, 0, 1000, 750}));
    EXPECT_EQ(original.backgroundWidth, 1000);
    EXPECT_EQ(original.backgroundHeight, 750);
    EXPECT_EQ(swapped.window, (platform::Rect{0, 0, 880, 660}));
    EXPECT_EQ(swapped.backgroundWidth, 880);
    EXPECT_EQ(swapped.backgroundHeight, 660);
    // Both libraries answer skin code 0, so only the rectangle and background size tell the two
    // skins apart.
    EXPECT_EQ(original.skinCode, 0u);
    EXPECT_EQ(swapped.skinCode, 0u);
}

} // namespace
