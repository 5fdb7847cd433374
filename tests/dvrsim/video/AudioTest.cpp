/*
 * Tests the audio helpers: ToneGenerator yields 8-bit chunks of a continuous tone in whole slots,
 * encodeAudioHeader builds a 16-byte audio header, and WavWriter writes 8-bit mono 4000 Hz files
 * whose header sizes are filled in when the file is finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "common/ByteReader.h"
#include "dvrsim/video/ToneGenerator.h"
#include "dvrsim/video/WavWriter.h"

namespace dvrsim {
namespace {

// Pairs the byte count asked of next with the count the generator is expected to return.
struct ChunkCase {
    std::size_t asked;
    std::size_t given;
};

// Names each case by its asked size in test output.
void PrintTo(const ChunkCase& c, std::ostream* os)
{
    *os << c.asked << " bytes";
}

class DvrsimVideoTone : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(DvrsimVideoTone, ChunksAreWholeAudioSlots)
{
    ToneGenerator tone;
    EXPECT_EQ(tone.next(GetParam().asked).size(), GetParam().given);
}

// The expected sizes are whole 200-byte slots, at least one: 450 drops to 400, while 199 and 0
// both give 200.
INSTANTIATE_TEST_SUITE_P(DvrsimVideo, DvrsimVideoTone,
                         ::testing::Values(ChunkCase{200, 200}, ChunkCase{450, 400}, ChunkCase{800, 800},
                                           ChunkCase{199, 200}, ChunkCase{0, 200}));

TEST(DvrsimVideoToneSignal, IsA500HzToneThatContinuesAcrossChunks)
{
    ToneGenerator split;
    std::vector<std::uint8_t> pieces;
    // Five 800-byte chunks, compared with one 4000-byte call from a fresh generator.
    for (int i = 0; i < 5; ++i) {
        const auto chunk = split.next(800);
        pieces.insert(pieces.end(), chunk.begin(), chunk.end());
    }
    ToneGenerator whole;
    EXPECT_EQ(pieces, whole.next(4000)) << "the phase carries over";
    EXPECT_EQ(split.position(), 4000u);

    // 8 samples per period at 4000 samples per second: 500 Hz.
    for (std::size_t i = 0; i + 8 < pieces.size(); ++i)
        ASSERT_EQ(pieces[i], pieces[i + 8]) << i;
    // 500 periods in 4000 samples cross the 128 midpoint twice each, about 1000 times; the bounds
    // then require a swing of at least 88 below and above the midpoint.
    int crossings = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        crossings += (pieces[i - 1] < 128) != (pieces[i] < 128) ? 1 : 0;
    EXPECT_NEAR(crossings, 1000, 2);
    const auto [lo, hi] = std::minmax_element(pieces.begin(), pieces.end());
    EXPECT_LE(*lo, 40);
    EXPECT_GE(*hi, 216);
}

TEST(DvrsimVideoToneSignal, AudioHeaderLayout)
{
    // Expected fields: 1 at 0, the chunk size at 4, the second argument at 8 and zero at 12.
    const auto header = encodeAudioHeader(400, 123456);
    ASSERT_EQ(header.size(), 16u);
    vordel::ByteReader r(header);
    EXPECT_EQ(r.u32(0), 1u);
    EXPECT_EQ(r.u32(4), 400u);
    EXPECT_EQ(r.u32(8), 123456u);
    EXPECT_EQ(r.u32(12), 0u);
}

class DvrsimVideoWav : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and test name keep the folders of separate tests and runs apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("dvrsim-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static std::vector<std::uint8_t> readAll(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_dir;
};

TEST_F(DvrsimVideoWav, HeaderDescribesEightBitMono4000Hz)
{
    const auto path = m_dir / "mic.wav";
    std::vector<std::uint8_t> a(600, 0x40), b(400, 0xC0);
    {
        WavWriter wav;
        ASSERT_TRUE(wav.open(path)) << wav.lastError();
        ASSERT_TRUE(wav.write(a));
        ASSERT_TRUE(wav.write(b));
        EXPECT_EQ(wav.bytesWritten(), 1000u);
    }  // the destructor finishes the file
    const auto file = readAll(path);
    // 44 header bytes plus 1000 samples; the RIFF size at 4 counts everything after its own 8
    // bytes, 1044 - 8 = 1036, and the data size at 40 is the sample count.
    ASSERT_EQ(file.size(), 1044u);
    vordel::ByteReader r(file);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(r.u32(4), 1036u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(r.u32(16), 16u);
    EXPECT_EQ(r.u16(20), 1);     // PCM
    EXPECT_EQ(r.u16(22), 1);     // mono
    EXPECT_EQ(r.u32(24), 4000u); // samples per second
    EXPECT_EQ(r.u32(28), 4000u); // bytes per second
    EXPECT_EQ(r.u16(32), 1);     // block align
    EXPECT_EQ(r.u16(34), 8);     // bits
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(r.u32(40), 1000u);
    EXPECT_EQ(file[44], 0x40);
    EXPECT_EQ(file[44 + 600], 0xC0);
}

TEST_F(DvrsimVideoWav, EmptyFileAndFailures)
{
    const auto path = m_dir / "empty.wav";
    WavWriter wav;
    EXPECT_FALSE(wav.write(std::vector<std::uint8_t>(10)));  // not open
    ASSERT_TRUE(wav.open(path));
    // close finishes the header even with no samples, giving 44 bytes, a RIFF size of 36 and a
    // data size of 0.
    EXPECT_TRUE(wav.close());
    EXPECT_FALSE(wav.isOpen());
    const auto file = readAll(path);
    ASSERT_EQ(file.size(), 44u);
    vordel::ByteReader r(file);
    EXPECT_EQ(r.u32(4), 36u);
    EXPECT_EQ(r.u32(40), 0u);

    WavWriter bad;
    // A path under a missing folder makes open fail and leaves a message in lastError.
    EXPECT_FALSE(bad.open(m_dir / "no-such-dir" / "x.wav"));
    EXPECT_FALSE(bad.lastError().empty());
}

} // namespace
} // namespace dvrsim
