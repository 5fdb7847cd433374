// File names and the no-overwrite writing of snapshots and clips, and the
// Annex B helpers the clip recorder reads parameter sets with.
#include "viewer/media/capture/AnnexB.h"
#include "viewer/media/capture/CaptureFiles.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>


namespace vordel::capture {
namespace {

namespace fs = std::filesystem;

// Builds a status block of zero bytes with only bytes 8 (the mode) through 11 set; decode's result
// is dereferenced directly, so these inputs must decode.
viewer::FrameStatusBlock statusOf(std::uint8_t mode, std::uint8_t b9, std::uint8_t b10, std::uint8_t b11)
{
    std::array<std::uint8_t, viewer::FrameStatusBlock::kSize> bytes{};
    bytes[8] = mode;
    bytes[9] = b9;
    bytes[10] = b10;
    bytes[11] = b11;
    return *viewer::FrameStatusBlock::decode(bytes);
}

TEST(CaptureNames, LayoutNamesTheCamerasOnScreen)
{
    struct Case {
        std::uint8_t mode, b9, b10, b11;
        const char* expected;
    };
    // Byte 9 acts as the division count and byte 10 as the 0-based first camera, so 9 and 8 give
    // DIV9-CH9; a count of 0 or 1 names just one camera.
    const Case cases[] = {
        {0, 1, 2, 0, "CH3"},          // one camera, 0-based in the block
        {0, 4, 0, 0, "DIV4-CH1"},
        {1, 16, 0, 0x25, "DIV16-CH1"},  // play mode: byte 11 is the playback status, not a camera
        {0, 9, 8, 0, "DIV9-CH9"},
        {4, 1, 1, 4, "PIP-CH2-CH5"},  // PIP: main camera at 10, inset at 11
        {0, 0, 0, 0, "CH1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutName(statusOf(c.mode, c.b9, c.b10, c.b11)), c.expected) << int(c.mode) << " " << int(c.b9);
}

TEST(CaptureNames, StemHasSiteLayoutAndShownTime)
{
    const viewer::DisplayDateTime shown{2024, 5, 1, 9, 3, 7};
    // The stem is site, layout and shown time joined by underscores, the time as zero-padded year,
    // month and day, a dash, then hour, minute and second; bytes 4 and 4 give DIV4-CH5.
    EXPECT_EQ(captureStem("192.168.0.10", statusOf(0, 4, 4, 0), shown), "192.168.0.10_DIV4-CH5_20240501-090307");
    // Separators of addresses and paths never reach the file name.
    EXPECT_EQ(captureStem("fe80::1%eth0", statusOf(0, 1, 0, 0), shown), "fe80--1-eth0_CH1_20240501-090307");
    // Slashes and spaces become dashes while dots are kept, so no path component can be climbed.
    EXPECT_EQ(captureStem("../etc/x y", statusOf(0, 1, 0, 0), shown), "..-etc-x-y_CH1_20240501-090307");
    // An empty site name is replaced by "recorder".
    EXPECT_EQ(captureStem("", statusOf(0, 1, 0, 0), shown), "recorder_CH1_20240501-090307");
}

TEST(CaptureFiles, NewFilesNeverReplaceOldOnesAndLeaveNoTemporaryFile)
{
    platform::test::TempFolder scratch;
    // Neither folder level exists yet; writing must create both.
    const fs::path folder = scratch.path() / "made" / "on demand";
    const std::vector<std::uint8_t> first{'o', 'n', 'e'};
    const std::vector<std::uint8_t> second{'t', 'w', 'o'};
    std::string error;
    const fs::path a = writeNewFile(folder, "shot", ".png", first, error);
    const fs::path b = writeNewFile(folder, "shot", ".png", second, error);
    const fs::path c = writeNewFile(folder, "shot", ".png", second, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(a, folder / "shot.png");
    // A taken name gets -2, then -3, before the extension, and the first file keeps its original
    // bytes.
    EXPECT_EQ(b, folder / "shot-2.png");
    EXPECT_EQ(c, folder / "shot-3.png");
    EXPECT_EQ(platform::test::readBytes(a), "one");
    EXPECT_EQ(platform::test::readBytes(b), "two");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    // Exactly three entries show that no temporary file was left behind.
    EXPECT_EQ(files, 3u);
}

TEST(CaptureFiles, UnwritableFolderIsReported)
{
    platform::test::TempFolder scratch;
    const fs::path blocker = scratch.path() / "file";
    platform::test::writeBytes(blocker, "x");
    std::string error;
    // The parent of the target folder is a regular file, so the folder cannot be made: the result
    // is an empty path with the error text set.
    EXPECT_TRUE(writeNewFile(blocker / "sub", "shot", ".png", std::vector<std::uint8_t>{1}, error).empty());
    EXPECT_NE(error, "");
}

TEST(AnnexB, NalUnitsAreSplitAtEitherStartCode)
{
    // The leading 0xFF before the first start code is dropped, both four- and three-byte start
    // codes split units, and zero bytes before a start code or at the end are trimmed from the
    // unit they follow.
    const std::vector<std::uint8_t> unit{0xFF, 0, 0, 0, 1, 0x67, 1, 2, 0, 0, 1, 0x68, 3, 0, 0, 0, 0, 1, 0x65, 4, 5, 0, 0};
    const auto nals = nalUnits(unit);
    ASSERT_EQ(nals.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(nals[0].begin(), nals[0].end()), (std::vector<std::uint8_t>{0x67, 1, 2}));
    EXPECT_EQ(std::vector<std::uint8_t>(nals[1].begin(), nals[1].end()), (std::vector<std::uint8_t>{0x68, 3}));
    EXPECT_EQ(std::vector<std::uint8_t>(nals[2].begin(), nals[2].end()), (std::vector<std::uint8_t>{0x65, 4, 5}));
    // Without a start code there are no units.
    EXPECT_TRUE(nalUnits(std::vector<std::uint8_t>{1, 2, 3}).empty());
}

TEST(AnnexB, ParameterSetsNeedBothKinds)
{
    const std::vector<std::uint8_t> both{0, 0, 0, 1, 0x67, 9, 0, 0, 1, 0x68, 8, 0, 0, 1, 0x65, 7};
    // The units beginning 0x67 and 0x68 are returned, each behind a four-byte start code even
    // where the input used three, and the 0x65 unit is left out.
    EXPECT_EQ(parameterSets(both), (std::vector<std::uint8_t>{0, 0, 0, 1, 0x67, 9, 0, 0, 0, 1, 0x68, 8}));
    const std::vector<std::uint8_t> noPicture{0, 0, 0, 1, 0x67, 9, 0, 0, 1, 0x65, 7};
    EXPECT_TRUE(parameterSets(noPicture).empty());
    const std::vector<std::uint8_t> slicesOnly{0, 0, 0, 1, 0x41, 9};
    EXPECT_TRUE(parameterSets(slicesOnly).empty());
}

} // namespace
} // namespace vordel::capture
