// A snapshot of a simulator frame, through the whole media pipeline, holds
// exactly the pixels libavcodec's own decode of that frame gives.
#include "viewer/media/CodecApiDecoder.h"
#include "viewer/media/MediaPipeline.h"
#include "viewer/media/capture/FfmpegPointers.h"
#include "viewer/media/capture/Snapshot.h"

#include "H264TestStream.h"
#include "tests/viewer/media/MediaFakes.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/media/capture/SimulatorFrames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vordel::capture {
namespace {

namespace fs = std::filesystem;

// Decoded picture as tightly packed RGB: width * 3 bytes per row, with no row padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The PNG file as FFmpeg's PNG decoder reads it.
Picture readPng(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // libavcodec reads past the end of input data, so zeroed padding bytes follow the file. The
    // packet size set below leaves them out.
    bytes.resize(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PNG);
    CodecContextPtr context(avcodec_alloc_context3(codec));
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    Picture picture;
    // Any failure returns an empty Picture (width 0), which makes the caller's size assertions
    // fail.
    if (!codec || avcodec_open2(context.get(), codec, nullptr) < 0)
        return picture;
    packet->data = bytes.data();
    packet->size = static_cast<int>(bytes.size() - AV_INPUT_BUFFER_PADDING_SIZE);
    // Only RGB24 output is accepted; other PNG pixel formats also give an empty Picture.
    if (avcodec_send_packet(context.get(), packet.get()) < 0 || avcodec_receive_frame(context.get(), frame.get()) < 0
        || frame->format != AV_PIX_FMT_RGB24)
        return picture;
    picture.width = frame->width;
    picture.height = frame->height;
    for (int y = 0; y < frame->height; ++y) {
        // linesize can exceed width * 3, so each row is copied on its own to drop the padding.
        const std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        picture.rgb.insert(picture.rgb.end(), row, row + frame->width * 3);
    }
    return picture;
}

TEST(Snapshot, PixelsAreLibavcodecsOwnDecodeOfTheFrameShown)
{
    test::SimulatorFrames frames;
    if (!frames.valid())
        GTEST_SKIP() << "no H.264 encoder in this build";

    viewer::test::FakeHost host;
    viewer::MediaPipelineParts parts;
    // A real decoder with a recording display, so the shown picture is a genuine decode that is
    // never drawn on screen.
    parts.decoder = std::make_unique<viewer::CodecApiDecoder>();
    parts.display = std::make_unique<viewer::test::RecordingDisplay>();
    viewer::MediaPipeline pipeline(host, std::move(parts));
    // The stream as received: its first frame (a key frame), then the one to save.
    const std::vector<dvrsim::VideoFrame> sent{frames.next(), frames.next()};
    for (const auto& frame : sent) {
        pipeline.videoFrameIn(frame.data, test::SimulatorFrames::infoOf(frame));
        ASSERT_EQ(pipeline.decodeOnce(), viewer::DecodeStage::Outcome::Decoded);
        ASSERT_EQ(pipeline.displayOnce(), viewer::DisplayStage::Outcome::Shown);
    }
    const auto shown = pipeline.shownPicture();
    ASSERT_TRUE(shown);

    platform::test::TempFolder scratch;
    const viewer::DisplayDateTime time{2024, 5, 1, 12, 30, 5};
    const SnapshotResult saved = saveSnapshot(*shown, scratch.path(), "10.0.0.5", time);
    ASSERT_EQ(saved.error, "");
    // The name joins the host string given, the layout name and the given time written as
    // YYYYMMDD-HHMMSS.
    EXPECT_EQ(saved.path.filename(), "10.0.0.5_DIV4-CH1_20240501-123005.png");

    std::vector<h264test::EncodedFrame> units;
    for (const auto& frame : sent)
        units.push_back({std::vector<std::uint8_t>(frame.data.begin() + viewer::FrameStatusBlock::kSize, frame.data.end()),
                         frame.keyFrame});
    const auto reference = h264test::referenceDecode(units);
    ASSERT_EQ(reference.size(), 2u);
    const Picture png = readPng(saved.path);
    ASSERT_EQ(png.width, reference[1].width);
    ASSERT_EQ(png.height, reference[1].height);
    EXPECT_EQ(png.width, 720);
    std::size_t differing = 0;
    // Counts whole pixels, not bytes. The reference is BGR, so its channels are compared in
    // reverse order.
    for (std::size_t i = 0; i < png.rgb.size(); i += 3) {
        const std::uint8_t* bgr = &reference[1].bgr[i];
        if (png.rgb[i] != bgr[2] || png.rgb[i + 1] != bgr[1] || png.rgb[i + 2] != bgr[0])
            ++differing;
    }
    EXPECT_EQ(differing, 0u);
    // The second frame differs from the first, so the snapshot is the one shown last.
    EXPECT_NE(reference[0].bgr, reference[1].bgr);
}

} // namespace
} // namespace vordel::capture
