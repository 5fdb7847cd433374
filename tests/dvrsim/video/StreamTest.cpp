/*
 * Checks the media engine end to end by decoding what it sends. A RecorderScreen and a MediaEngine
 * are built from the same VideoOptions, frames are produced one at a time, and the H.264 that
 * follows each frame's status block is fed to libavcodec's decoder. The tests check the picture
 * size, where the key frames fall, the timestamps and the clock in the status block. They also
 * check that a decoded picture matches the composer's own screen, that key presses and playback
 * show in the next frame, that the paced thread feeds a sink until stopped, and the byte layout of
 * the stream info and camera title records.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <ostream>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "common/ByteReader.h"
#include "dvrsim/video/CameraTitles.h"
#include "dvrsim/video/MediaEngine.h"
#include "dvrsim/video/ScreenComposer.h"

namespace dvrsim {
namespace {

// A fixed clock handed to every engine through a lambda, so each frame's status block must decode
// to exactly this time.
const vordel::DvrTime kClock = [] {
    vordel::DvrTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 12;
    t.hour = 13;
    t.minute = 30;
    t.second = 15;
    return t;
}();

// The viewer's side: libavcodec's H.264 decoder fed one access unit at a time.
class TestDecoder {
public:
    // Holds only the luma plane, copied without the decoder's row padding, so index row * width +
    // column addresses a pixel.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> luma;  // width x height, packed
    };

    // Low delay and a single thread make the decoder release each picture with the unit that
    // carries it, which the tests need to count one picture per frame. m_ok is true only if the
    // codec was found and opened.
    TestDecoder()
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        m_context.reset(avcodec_alloc_context3(codec));
        m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        m_context->thread_count = 1;
        m_ok = codec != nullptr && avcodec_open2(m_context.get(), codec, nullptr) == 0;
    }

    // Check this before decoding; decode and flush assume an opened context.
    bool ok() const { return m_ok; }

    // Decodes one access unit; the pictures it releases are appended to `out`.
    bool decode(std::span<const std::uint8_t> unit, std::vector<Picture>& out)
    {
        // The unit is copied into a packet that libavcodec allocated, so the decoder reads its own
        // buffer rather than the frame's vector.
        std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
        if (av_new_packet(packet.get(), static_cast<int>(unit.size())) < 0)
            return false;
        std::copy(unit.begin(), unit.end(), packet->data);
        // A failed send returns false without draining. A sent unit may release zero or more
        // pictures.
        if (avcodec_send_packet(m_context.get(), packet.get()) < 0)
            return false;
        drain(out);
        return true;
    }

    // A null packet puts the decoder into draining mode, so the pictures it still holds come out.
    // After this it takes no more units.
    void flush(std::vector<Picture>& out)
    {
        avcodec_send_packet(m_context.get(), nullptr);
        drain(out);
    }

private:
    struct ContextFree {
        void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
    };
    struct FrameFree {
        void operator()(AVFrame* f) const { av_frame_free(&f); }
    };
    struct PacketFree {
        void operator()(AVPacket* p) const { av_packet_free(&p); }
    };

    // Receives until avcodec_receive_frame stops returning 0, which it does once it needs more
    // input or has drained. Rows are copied one at a time because linesize can be wider than the
    // picture. The frame is unreferenced so that the same AVFrame can be reused.
    void drain(std::vector<Picture>& out)
    {
        std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
        while (avcodec_receive_frame(m_context.get(), frame.get()) == 0) {
            Picture p;
            p.width = frame->width;
            p.height = frame->height;
            // For 720 x 480 this is 345600 bytes.
            p.luma.resize(static_cast<std::size_t>(p.width) * p.height);
            for (int row = 0; row < p.height; ++row)
                std::copy_n(frame->data[0] + static_cast<std::ptrdiff_t>(row) * frame->linesize[0], p.width,
                            p.luma.begin() + static_cast<std::ptrdiff_t>(row) * p.width);
            out.push_back(std::move(p));
            av_frame_unref(frame.get());
        }
    }

    std::unique_ptr<AVCodecContext, ContextFree> m_context;
    bool m_ok = false;
};

std::span<const std::uint8_t> h264Of(const VideoFrame& frame)
{
    return std::span<const std::uint8_t>(frame.data).subspan(kFrameStatusBlockSize);
}

bool startsWithStartCode(std::span<const std::uint8_t> unit)
{
    // Requires the four-byte start code 00 00 00 01 and at least one byte after it.
    return unit.size() > 4 && unit[0] == 0 && unit[1] == 0 && unit[2] == 0 && unit[3] == 1;
}

// The options for one stream, plus the picture size and frame rate that the engine must report for
// them.
struct StreamCase {
    const char* name;
    std::uint32_t channels;
    bool pal;
    bool vga640;
    int width;
    int height;
    std::uint8_t fps;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimVideoStream : public ::testing::TestWithParam<StreamCase> {};

// With keyIntervalFrames = 4, frames 0 and 4 are keys, and requestKeyFrame before frame 6 forces a
// third key. Timestamps are i * 1000 / fps in integer arithmetic, so frame 6 is at 200 ms at 30
// fps and at 240 ms at 25 fps. streamTimeMs is then the last frame's timestamp. Exactly seven
// decoded pictures means each access unit held one whole picture.
TEST_P(DvrsimVideoStream, IsRealH264AtThePictureSize)
{
    const StreamCase& c = GetParam();
    VideoOptions options;
    options.channels = c.channels;
    options.pal = c.pal;
    options.vga640 = c.vga640;
    options.keyIntervalFrames = 4;
    RecorderScreen screen(options);
    MediaEngine engine(options, screen, [] { return kClock; });
    ASSERT_TRUE(engine.valid()) << engine.lastError();
    EXPECT_EQ(engine.width(), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(engine.height(), static_cast<std::uint32_t>(c.height));

    TestDecoder decoder;
    ASSERT_TRUE(decoder.ok());
    std::vector<TestDecoder::Picture> pictures;
    std::vector<bool> keys;
    constexpr int kFrames = 7;
    for (int i = 0; i < kFrames; ++i) {
        if (i == 6)
            engine.requestKeyFrame();  // frame 6 is not on the 4-frame interval
        const VideoFrame frame = engine.produceFrame();
        ASSERT_GT(frame.data.size(), kFrameStatusBlockSize) << engine.lastError();
        EXPECT_TRUE(startsWithStartCode(h264Of(frame))) << "frame " << i;
        EXPECT_EQ(frame.frameRate, c.fps);
        EXPECT_EQ(frame.timestampMs, static_cast<std::uint32_t>(i * 1000 / c.fps));
        EXPECT_EQ(*vordel::DvrTime::decode(frame.data), kClock);
        keys.push_back(frame.keyFrame);
        ASSERT_TRUE(decoder.decode(h264Of(frame), pictures)) << "frame " << i;
    }
    decoder.flush(pictures);
    EXPECT_EQ(keys, (std::vector<bool>{true, false, false, false, true, false, true}));
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kFrames));
    for (const auto& p : pictures) {
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
    EXPECT_EQ(engine.streamTimeMs(), static_cast<std::uint32_t>(6 * 1000 / c.fps));
}

// NTSC gives 720 x 480 at 30 fps, PAL gives 720 x 576 at 25 fps, and vga640 gives 640 x 480 at 30
// fps.
const StreamCase kStreamCases[] = {
    {"Ntsc16", 16, false, false, 720, 480, 30},
    {"Pal8", 8, true, false, 720, 576, 25},
    {"Vga640Four", 4, false, true, 640, 480, 30},
};

INSTANTIATE_TEST_SUITE_P(DvrsimVideo, DvrsimVideoStream, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Default options must give a 720 x 480 picture, because the decoded luma is compared pixel by
// pixel with 720 x 480 composed images. Channel 1 is put in alarm before the first frame, so that
// state is part of the key frame.
TEST(DvrsimVideoEncode, DecodedPictureIsTheComposedScreen)
{
    VideoOptions options;
    options.cameraTitles = {"GATE", "LOBBY"};
    RecorderScreen screen(options);
    screen.setChannelStatus(1, kChannelAlarmBit);
    MediaEngine engine(options, screen, [] { return kClock; });
    ASSERT_TRUE(engine.valid()) << engine.lastError();
    const VideoFrame frame = engine.produceFrame();
    ASSERT_TRUE(frame.keyFrame);

    TestDecoder decoder;
    std::vector<TestDecoder::Picture> pictures;
    ASSERT_TRUE(decoder.decode(h264Of(frame), pictures));
    decoder.flush(pictures);
    ASSERT_EQ(pictures.size(), 1u);

    // The decoded key frame is close to the screen composed from the same state, and much
    // further from the screen of half a second later.
    ScreenComposer composer(options);
    StatusSnapshot state = screen.snapshot();
    YuvImage expected(720, 480);
    composer.compose(state, kClock, expected);
    state.sceneMs += 500;
    YuvImage other(720, 480);
    composer.compose(state, kClock, other);
    // Mean absolute luma difference per pixel against the decoded picture. Both are indexed by the
    // same i, so the sizes must match. If own is 3.0, the half-second-later screen must differ by
    // more than 6.0.
    auto meanDiff = [&](const YuvImage& image) {
        std::uint64_t diff = 0;
        for (std::size_t i = 0; i < image.luma().size(); ++i)
            diff += static_cast<std::uint64_t>(std::abs(int(image.luma()[i]) - int(pictures[0].luma[i])));
        return static_cast<double>(diff) / static_cast<double>(image.luma().size());
    };
    const double own = meanDiff(expected);
    EXPECT_LT(own, 10.0);
    EXPECT_GT(meanDiff(other), 2.0 * own);
}

// Byte 8 of each frame is the mode taken from the screen when that frame is produced. The result
// of 0x0033 is not checked. Playback sets the status clock to the recorded time, 2025 at 08:30:15.
// Thirty frames later the second goes from 15 to 16, with no carry into the minute.
TEST(DvrsimVideoEncode, KeysShowInTheNextFrame)
{
    VideoOptions options;
    options.channels = 8;
    RecorderScreen screen(options);
    MediaEngine engine(options, screen, [] { return kClock; });
    ASSERT_TRUE(engine.valid()) << engine.lastError();
    EXPECT_EQ(engine.produceFrame().data[8], static_cast<std::uint8_t>(RecorderMode::Live));

    ASSERT_EQ(screen.pressKey(0x0106), KeyResult::Applied);
    EXPECT_EQ(engine.produceFrame().data[8], static_cast<std::uint8_t>(RecorderMode::Freeze));
    screen.pressKey(0x0033);

    vordel::DvrTime from = kClock;
    from.year = 2025;
    from.hour = 8;
    ASSERT_TRUE(screen.startPlayback(from));
    const VideoFrame playing = engine.produceFrame();
    EXPECT_EQ(playing.data[8], static_cast<std::uint8_t>(RecorderMode::Play));
    EXPECT_EQ(playing.data[11], kPlayNormalSpeed);
    EXPECT_EQ(*vordel::DvrTime::decode(playing.data), from);
    // A second of frames later the recorded clock has moved one second.
    VideoFrame later;
    for (int i = 0; i < 30; ++i)
        later = engine.produceFrame();
    vordel::DvrTime next = from;
    next.second = static_cast<std::uint8_t>(from.second + 1);
    EXPECT_EQ(*vordel::DvrTime::decode(later.data), next);

    screen.stopPlayback();
    const VideoFrame live = engine.produceFrame();
    EXPECT_EQ(live.data[8], static_cast<std::uint8_t>(RecorderMode::Live));
    EXPECT_EQ(*vordel::DvrTime::decode(live.data), kClock);
}

// At 60 fps, four frames arrive quickly. The sink may run while the test thread waits on the
// condition variable, so frames is only touched under the mutex. The wait gives up after 10
// seconds. The count is read after stop, and the first frame must be a key with timestamps
// strictly rising after it.
TEST(DvrsimVideoEngine, PacesFramesToTheSinkUntilStopped)
{
    VideoOptions options;
    options.channels = 4;
    options.frameRate = 60;
    RecorderScreen screen(options);
    MediaEngine engine(options, screen, [] { return kClock; });
    ASSERT_TRUE(engine.valid()) << engine.lastError();

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<VideoFrame> frames;  // guarded by mutex
    ASSERT_TRUE(engine.start([&](const VideoFrame& f) {
        std::lock_guard lock(mutex);
        frames.push_back(f);
        arrived.notify_all();
    }));
    EXPECT_TRUE(engine.running());
    EXPECT_FALSE(engine.start([](const VideoFrame&) {})) << "already running";
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(10), [&] { return frames.size() >= 4; }));
    }
    engine.stop();
    EXPECT_FALSE(engine.running());
    std::lock_guard lock(mutex);
    const std::size_t count = frames.size();
    ASSERT_GE(count, 4u);
    EXPECT_TRUE(frames.front().keyFrame);
    for (std::size_t i = 1; i < count; ++i)
        EXPECT_GT(frames[i].timestampMs, frames[i - 1].timestampMs);
    engine.stop();  // a second stop is harmless
}

// Stream info puts the key flag as a u32 at offset 4, the timestamp at 16 and the frame rate byte
// at 29, and every other u32 word checked is zero. Camera titles give one record per channel, 32
// bytes each: a u32 index, then 28 bytes of text. An empty or missing title becomes "CAMERA n",
// where n is index + 1. A long title is cut to 27 characters plus a NUL.
TEST(DvrsimVideoWire, StreamInfoAndCameraTitles)
{
    VideoFrame frame;
    frame.keyFrame = true;
    frame.timestampMs = 0x01020304;
    frame.frameRate = 25;
    const auto info = encodeStreamInfo(frame);
    vordel::ByteReader r(info);
    EXPECT_EQ(r.u32(4), 1u);
    EXPECT_EQ(r.u32(16), 0x01020304u);
    EXPECT_EQ(r.u8(29), 25);
    EXPECT_EQ(r.u32(0) | r.u32(8) | r.u32(12) | r.u32(20) | r.u32(24), 0u);

    VideoOptions options;
    options.channels = 8;
    options.cameraTitles = {"GATE", "", "A VERY LONG CAMERA TITLE THAT IS CUT"};
    const std::vector<std::uint8_t> titles = encodeCameraTitles(options);
    ASSERT_EQ(titles.size(), 8 * kCameraTitleRecordSize);
    vordel::ByteReader t(titles);
    EXPECT_EQ(t.u32(0), 0u);
    EXPECT_EQ(t.text(4, 28), "GATE");
    EXPECT_EQ(t.u32(32), 1u);
    EXPECT_EQ(t.text(36, 28), "CAMERA 2");
    EXPECT_EQ(t.text(68, 28), std::string("A VERY LONG CAMERA TITLE THAT IS CUT").substr(0, 27));
    EXPECT_EQ(t.u8(68 + 27), 0) << "the title ends with a NUL inside its 28 bytes";
    EXPECT_EQ(t.u32(7 * 32), 7u);
    EXPECT_EQ(t.text(7 * 32 + 4, 28), "CAMERA 8");
}

} // namespace
} // namespace dvrsim
