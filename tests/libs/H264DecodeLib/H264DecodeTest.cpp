/*
 * Tests the CODECAPI H.264 decoder against a reference decode of the same streams. The streams
 * come from h264test::encodeStream, and the fixture caches them per picture size; a test is
 * skipped when no stream can be made. Decoding is driven in two ways: directly through a handle
 * wrapped by Decoder, and through viewer::MediaPipeline built from a CodecApiDecoder, a
 * RecordingDisplay and fakes. Beyond exact output, the tests cover size changes, output capacity
 * with guard bytes, bad arguments, random and corrupted input, running workers and audio context
 * setup.
 */
#include "H264TestStream.h"

#include "linkapi/CODECAPI.h"
#include "tests/viewer/media/MediaFakes.h"
#include "viewer/media/AudioCodecContexts.h"
#include "viewer/media/CodecApiDecoder.h"
#include "viewer/media/MediaPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <map>
#include <thread>
#include <random>

namespace {

using h264test::EncodedFrame;
using h264test::ReferencePicture;

// Default output size: 720x600 at three bytes per pixel, which is 1,296,000 bytes. It fits 640x480
// pictures but not 800x608 ones (1,459,200 bytes).
constexpr std::uint32_t kCapacity = 720 * 600 * 3;

// Owns a decoder handle for one test.
class Decoder {
public:
    // One DecodeParams is reused for every call, so the width and height the decoder writes back
    // are still there for matches. size must equal the struct size, because the test below shows
    // that 40 is refused.
    Decoder() : m_handle(CODECAPI_DecodeInit(0, 0, 1)), m_output(kCapacity) { m_params.size = sizeof(DecodeParams); }
    ~Decoder() { CODECAPI_DecodeUninit(m_handle); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The capacity may be given smaller than the buffer, so refusals can be tested without a
    // second buffer.
    int decode(const std::vector<std::uint8_t>& unit, std::uint32_t capacity = kCapacity)
    {
        m_params.inputLength = static_cast<std::uint32_t>(unit.size());
        m_params.input = unit.data();
        m_params.outputCapacity = capacity;
        m_params.output = m_output.data();
        return CODECAPI_DecodeFrameVideo(m_handle, &m_params);
    }
    bool matches(const ReferencePicture& picture) const
    {
        // Compares the reported size and only the first width * height * 3 bytes of the output;
        // anything after the picture is ignored.
        return static_cast<int>(m_params.width) == picture.width && static_cast<int>(m_params.height) == picture.height
            && std::equal(picture.bgr.begin(), picture.bgr.end(), m_output.begin());
    }
    CODEC_HANDLE handle() const { return m_handle; }
    DecodeParams& params() { return m_params; }

private:
    CODEC_HANDLE m_handle;
    DecodeParams m_params{};
    std::vector<std::uint8_t> m_output;
};

std::vector<std::uint8_t> withStatusBlock(const std::vector<std::uint8_t>& unit)
{
    // The pipeline expects a FrameStatusBlock::kSize header before each access unit; here that
    // header is all zeros.
    std::vector<std::uint8_t> frame(viewer::FrameStatusBlock::kSize + unit.size(), 0);
    std::copy(unit.begin(), unit.end(), frame.begin() + viewer::FrameStatusBlock::kSize);
    return frame;
}

class H264Decode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty stream means the encoder could not run, so every test of the fixture is
        // skipped.
        if (stream(640, 480).empty())
            GTEST_SKIP() << "libx264 is not available";
    }
    static const std::vector<EncodedFrame>& stream(int width, int height)
    {
        // Streams are encoded once per size and shared by all tests in the process. The returned
        // reference stays valid because std::map never moves its nodes.
        static std::map<std::pair<int, int>, std::vector<EncodedFrame>> streams;
        auto& s = streams[{width, height}];
        if (s.empty())
            s = h264test::encodeStream(width, height, 45, 15);
        return s;
    }
};

TEST_F(H264Decode, EveryAccessUnitStartsWithAFourByteStartCode)
{
    for (const auto& unit : stream(640, 480)) {
        ASSERT_GE(unit.data.size(), 4u);
        // Each unit must begin with bytes 0, 0, 0, 1.
        EXPECT_EQ(unit.data[0] | unit.data[1] | unit.data[2], 0);
        EXPECT_EQ(unit.data[3], 1);
    }
}

// Intake, decode and display copy give exactly what libavcodec and swscale
// give for the same stream, picture for picture.
TEST_F(H264Decode, PipelineOutputEqualsTheReferenceDecodeByteForByte)
{
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{352, 240}}) {
        const auto& units = stream(width, height);
        const auto reference = h264test::referenceDecode(units);
        ASSERT_EQ(reference.size(), units.size());

        viewer::test::FakeHost host;
        viewer::MediaPipelineParts parts;
        parts.decoder = std::make_unique<viewer::CodecApiDecoder>();
        auto display = std::make_unique<viewer::test::RecordingDisplay>();
        auto* recorded = display.get();
        parts.display = std::move(display);
        parts.clock = std::make_unique<viewer::test::FakeClock>();
        viewer::MediaPipeline pipeline(host, std::move(parts));

        // Each unit is pushed, decoded once and displayed once, so every access unit must yield a
        // decoded picture straight away and the display stage must have something to show.
        for (std::size_t i = 0; i < units.size(); ++i) {
            pipeline.videoFrameIn(withStatusBlock(units[i].data),
                                  viewer::StreamInfo{units[i].key, static_cast<std::uint32_t>(i * 33), 30});
            ASSERT_EQ(pipeline.decodeOnce(), viewer::DecodeStage::Outcome::Decoded) << i;
            ASSERT_NE(pipeline.displayOnce(), viewer::DisplayStage::Outcome::Empty);
        }
        const auto frames = recorded->frames();
        ASSERT_EQ(frames.size(), units.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(static_cast<int>(frames[i].width), reference[i].width);
            EXPECT_EQ(static_cast<int>(frames[i].height), reference[i].height);
            EXPECT_TRUE(frames[i].pixels == reference[i].bgr) << "picture " << i;
        }
    }
}

TEST_F(H264Decode, OneAccessUnitInGivesItsPictureOut)
{
    const auto& units = stream(640, 480);
    const auto reference = h264test::referenceDecode(units);
    Decoder decoder;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Each call returns 1 and its picture matches the reference for that same unit, with no
        // delay of one or more units.
        ASSERT_EQ(decoder.decode(units[i].data), 1) << i;
        EXPECT_TRUE(decoder.matches(reference[i])) << i;
    }
}

TEST_F(H264Decode, PictureSizeMayChangeMidStream)
{
    const auto& first = stream(320, 240);
    const auto& second = stream(176, 144);
    const auto firstReference = h264test::referenceDecode(first);
    const auto secondReference = h264test::referenceDecode(second);
    Decoder decoder;
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(decoder.decode(first[i].data), 1);
        EXPECT_TRUE(decoder.matches(firstReference[i]));
    }
    // After MemClear the handle starts again on a stream of another size, and that stream decodes
    // from its first unit.
    CODECAPI_DecodeMemClear(decoder.handle());
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(decoder.decode(second[i].data), 1);
        EXPECT_TRUE(decoder.matches(secondReference[i]));
    }
}

TEST_F(H264Decode, PictureLargerThanTheOutputIsAFailure)
{
    const auto big = h264test::encodeStream(800, 608, 1, 1);
    ASSERT_FALSE(big.empty());
    Decoder decoder;
    // 800x608 is larger than kCapacity. The second call uses a 640x480 picture with a capacity one
    // byte short of 640 * 480 * 3; both must return 0.
    EXPECT_EQ(decoder.decode(big[0].data), 0);
    EXPECT_EQ(decoder.decode(stream(640, 480)[0].data, 640 * 480 * 3 - 1), 0);
}

// Sizes whose rows are not a multiple of swscale's vector width: each fills
// an output of exactly its size, which is followed by guard bytes.
TEST_F(H264Decode, NoPictureSizeWritesPastTheCapacity)
{
    constexpr std::uint8_t kGuard = 0xA5;
    constexpr std::size_t kGuardBytes = 256;
    // These are the picture sizes tried. Each is decoded with a fresh handle into an output of
    // exactly its size and into one a byte smaller, each followed by 256 guard bytes.
    const std::pair<int, int> sizes[] = {{1080, 400}, {600, 720}, {1500, 288}, {540, 800}, {750, 576},
                                         {714, 604},  {698, 618}, {718, 600},  {702, 480}, {640, 480}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const auto unit = h264test::encodeStream(width, height, 1, 1);
        ASSERT_FALSE(unit.empty());
        const auto reference = h264test::referenceDecode(unit);
        ASSERT_EQ(reference.size(), 1u);
        const std::size_t exact = static_cast<std::size_t>(width) * height * 3;
        for (const std::size_t capacity : {exact, exact - 1}) {
            std::vector<std::uint8_t> output(capacity + kGuardBytes, kGuard);
            DecodeParams params{};
            params.size = sizeof(DecodeParams);
            params.input = unit[0].data.data();
            params.inputLength = static_cast<std::uint32_t>(unit[0].data.size());
            params.output = output.data();
            params.outputCapacity = static_cast<std::uint32_t>(capacity);
            CODEC_HANDLE handle = CODECAPI_DecodeInit(0, 0, 1);
            const int decoded = CODECAPI_DecodeFrameVideo(handle, &params);
            CODECAPI_DecodeUninit(handle);
            const bool fits = capacity == exact;
            EXPECT_EQ(decoded, fits ? 1 : 0);
            if (fits)
                EXPECT_TRUE(std::equal(reference[0].bgr.begin(), reference[0].bgr.end(), output.begin()));
            else  // refused before any write
                EXPECT_EQ(std::count(output.begin(), output.end(), kGuard), static_cast<std::ptrdiff_t>(output.size()));
            // Whether the decode succeeds or is turned down, every guard byte after the capacity
            // must still hold its value.
            EXPECT_EQ(std::count(output.begin() + static_cast<std::ptrdiff_t>(capacity), output.end(), kGuard),
                      static_cast<std::ptrdiff_t>(kGuardBytes));
        }
    }
}

TEST_F(H264Decode, BadCallsFailWithoutTouchingAnything)
{
    Decoder decoder;
    const auto& unit = stream(640, 480)[0].data;
    // A null handle, null params, empty input, a wrong struct size and a null output each return
    // 0; the null-handle calls to MemClear, Reset and Uninit must simply return.
    EXPECT_EQ(CODECAPI_DecodeFrameVideo(nullptr, &decoder.params()), 0);
    EXPECT_EQ(CODECAPI_DecodeFrameVideo(decoder.handle(), nullptr), 0);
    EXPECT_EQ(decoder.decode({}), 0);
    decoder.params().size = 40;
    EXPECT_EQ(decoder.decode(unit), 0);
    decoder.params().size = sizeof(DecodeParams);
    decoder.params().output = nullptr;
    decoder.params().inputLength = static_cast<std::uint32_t>(unit.size());
    decoder.params().input = unit.data();
    decoder.params().outputCapacity = kCapacity;
    EXPECT_EQ(CODECAPI_DecodeFrameVideo(decoder.handle(), &decoder.params()), 0);
    CODECAPI_DecodeMemClear(nullptr);
    CODECAPI_DecodeReset(nullptr);
    CODECAPI_DecodeUninit(nullptr);
}

// Garbage after a valid start code, and streams cut or corrupted, never crash
// (sanitizer build); a key frame afterwards decodes exactly again.
TEST_F(H264Decode, RandomBytesAfterAStartCodeAreSurvivedAndAKeyFrameRecovers)
{
    const auto& units = stream(640, 480);
    const auto reference = h264test::referenceDecode(units);
    Decoder decoder;
    // Fixed seeds make the random junk and the corruptions the same on every run.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(1, 3000);
    for (int round = 0; round < 150; ++round) {
        std::vector<std::uint8_t> junk = {0, 0, 0, 1};
        const std::size_t n = length(random);
        for (std::size_t i = 0; i < n; ++i)
            junk.push_back(static_cast<std::uint8_t>(byte(random)));
        if (round % 3 == 0)
            junk[4] = static_cast<std::uint8_t>(0x60 | (round % 2 ? 5 : 1));  // looks like a slice
        decoder.decode(junk);
    }
    for (int round = 0; round < 30; ++round) {
        auto corrupted = units[static_cast<std::size_t>(round) % units.size()].data;
        // Twenty bytes after the start code are XORed with a value from 1 to 255, so each one
        // really changes. The index expression keeps every flip between 4 and size - 1.
        for (int flips = 0; flips < 20; ++flips)
            corrupted[4 + static_cast<std::size_t>(byte(random)) * corrupted.size() / 300 % (corrupted.size() - 4)] ^=
                static_cast<std::uint8_t>(1 + byte(random) % 255);
        decoder.decode(corrupted);
        // The corrupted unit is then also decoded cut to half its length.
        corrupted.resize(corrupted.size() / 2);
        decoder.decode(corrupted);
    }
    // After clearing, the first 15 units of the stream must decode exactly again on the same
    // handle.
    CODECAPI_DecodeMemClear(decoder.handle());
    for (std::size_t i = 0; i < 15; ++i) {
        ASSERT_EQ(decoder.decode(units[i].data), 1) << i;
        EXPECT_TRUE(decoder.matches(reference[i])) << i;
    }
}

// Bad frames mixed into a live stream, through the running workers: each is
// dropped with its text, the session goes on and later key frames decode.
TEST_F(H264Decode, WorkersSurviveBadFramesInTheStream)
{
    const auto& units = stream(352, 240);
    viewer::test::FakeHost host;
    viewer::MediaPipelineParts parts;
    parts.decoder = std::make_unique<viewer::CodecApiDecoder>();
    auto display = std::make_unique<viewer::test::RecordingDisplay>();
    auto* recorded = display.get();
    parts.display = std::move(display);
    parts.clock = std::make_unique<viewer::test::FakeClock>();
    viewer::MediaPipeline pipeline(host, std::move(parts));
    // With the workers running, decoding and display happen on their threads, so the test can only
    // wait for their results.
    pipeline.startWorkers();

    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t good = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        pipeline.videoFrameIn(withStatusBlock(units[i].data), viewer::StreamInfo{units[i].key, 0, 30});
        ++good;
        // After every fifth unit (indices 2, 7, 12, ...) two bad frames are pushed: 500 random
        // bytes after a start code, and a frame of 40 bytes.
        if (i % 5 != 2)
            continue;
        std::vector<std::uint8_t> junk = withStatusBlock({0, 0, 0, 1});
        for (int k = 0; k < 500; ++k)
            junk.push_back(static_cast<std::uint8_t>(byte(random)));
        pipeline.videoFrameIn(junk, viewer::StreamInfo{false, 0, 30});            // garbage after a start code
        pipeline.videoFrameIn(std::vector<std::uint8_t>(40, 1), viewer::StreamInfo{false, 0, 30});  // too short
    }
    // Waits, for at most 30 seconds, until the host has received at least one status mode for each
    // good unit; stopWorkers then ends the threads before the results are checked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (host.statusModes().size() < good && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    pipeline.stopWorkers();
    EXPECT_FALSE(host.lines().empty());  // "INVALID H264 DATA" for the short ones
    EXPECT_EQ(host.lines().front(), "INVALID H264 DATA");
    EXPECT_GE(host.statusModes().size(), good);
    // At least one picture must reach the display even with bad frames mixed in.
    EXPECT_GE(recorded->frameCount(), 1u);
}

TEST(H264DecodeAudio, ContextsAreCreatedAndReleased)
{
    viewer::AudioCodecContexts contexts;
    EXPECT_TRUE(contexts.valid());
    // The deinit calls take a null context and must return without harm.
    CODECAPI_AudioDecodeDeInit(nullptr, 4);
    CODECAPI_AudEncDeInit(nullptr, 4);
}

} // namespace
