/*
 * Builds H.264 test streams and their reference pictures with FFmpeg. encodeStream paints
 * synthetic YUV 4:2:0 frames with paint, sends them to libx264 and collects each finished access
 * unit and its key flag through drainPackets. referenceDecode feeds those units to libavcodec's
 * H.264 decoder and converts every decoded picture to tightly packed BGR24 rows. Both functions
 * send a null input at the end to flush the codec, then drain what is still queued. Any FFmpeg
 * object they allocate is freed by the unique_ptr deleters below, including on early returns.
 */
#include "H264TestStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace h264test {

namespace {

// FFmpeg's free functions take the address of the pointer so they can null it, so each deleter
// passes the address of its own local copy.
struct ContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using ContextPtr = std::unique_ptr<AVCodecContext, ContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// Paints a checkerboard of 16-pixel blocks that shifts with index, plus noise from seed, so
// consecutive frames carry motion. For index 0 at pixel (20,5): (20/16 + 5/16) % 2 = 1, so the
// luma base is 180.
void paint(AVFrame* frame, int index, int seed)
{
    // The seed only sets the start of the noise sequence: equal seeds give identical streams, and
    // different seeds give different noise.
    std::uint32_t noise = 0x9E3779B9u * static_cast<std::uint32_t>(seed + 1);
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            // A linear congruential step; its top three bits (noise >> 29) add 0..7, so luma stays
            // within 60..67 or 180..187.
            noise = noise * 1664525u + 1013904223u;
            // x moves three times faster than y, so the blocks drift diagonally as index grows.
            const int moving = ((x + 3 * index) / 16 + (y + index) / 16) % 2 ? 180 : 60;
            frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(moving + (noise >> 29));
        }
    }
    // In YUV420P the chroma planes are half width and half height; their values stay within
    // 64..191.
    for (int y = 0; y < frame->height / 2; ++y) {
        for (int x = 0; x < frame->width / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(64 + (x + index) % 128);
            frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(64 + (y * 2 + index) % 128);
        }
    }
}

// Takes every packet the encoder has ready and stops at the first nonzero return (more input
// needed, or end of stream); the bytes are copied because the packet is unreffed and reused.
void drainPackets(AVCodecContext* context, AVPacket* packet, std::vector<EncodedFrame>& out)
{
    while (avcodec_receive_packet(context, packet) == 0) {
        out.push_back({std::vector<std::uint8_t>(packet->data, packet->data + packet->size),
                       (packet->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet);
    }
}

} // namespace

std::vector<EncodedFrame> encodeStream(int width, int height, int count, int gop, int seed)
{
    std::vector<EncodedFrame> out;
    // Without a libx264 encoder the result is an empty vector, as the header promises.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return out;
    ContextPtr context(avcodec_alloc_context3(codec));
    context->width = width;
    context->height = height;
    context->time_base = AVRational{1, 30};
    context->framerate = AVRational{30, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->gop_size = gop;
    // With no B-frames, decode order equals display order, so the units come out in the order the
    // frames were painted.
    context->max_b_frames = 0;
    context->thread_count = 1;
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    // If the encoder cannot be opened, the result is empty.
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return out;

    FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    PacketPtr packet(av_packet_alloc());
    for (int i = 0; i < count; ++i) {
        // The encoder may still reference the buffer from the last send; making it writable gives
        // a private buffer before painting.
        av_frame_make_writable(frame.get());
        paint(frame.get(), i, seed);
        frame->pts = i;
        frame->pict_type = i % gop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        avcodec_send_frame(context.get(), frame.get());
        drainPackets(context.get(), packet.get(), out);
    }
    // A null frame starts the flush, and the drain after it collects any packets still held by the
    // encoder.
    avcodec_send_frame(context.get(), nullptr);
    drainPackets(context.get(), packet.get(), out);
    return out;
}

// Pictures are appended in the order the decoder outputs them, with the size of each decoded
// frame.
std::vector<ReferencePicture> referenceDecode(const std::vector<EncodedFrame>& stream)
{
    std::vector<ReferencePicture> pictures;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    ContextPtr context(avcodec_alloc_context3(codec));
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return pictures;
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    std::unique_ptr<SwsContext, SwsFree> sws;

    // The lambda shares context, frame, sws and pictures with the loop, so it can run after every
    // packet and again after the flush.
    auto drain = [&] {
        while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
            ReferencePicture picture{frame->width, frame->height,
                                     std::vector<std::uint8_t>(static_cast<std::size_t>(frame->width) * frame->height * 3)};
            // sws_getCachedContext reuses the given context when its parameters match and
            // otherwise frees it and returns a new one, so release hands it over and reset takes
            // ownership back.
            sws.reset(sws_getCachedContext(sws.release(), frame->width, frame->height,
                                           static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                           AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
            // swscale may write past width x 3 per row: convert into a padded
            // frame and keep the exact rows.
            FramePtr bgr(av_frame_alloc());
            bgr->format = AV_PIX_FMT_BGR24;
            bgr->width = frame->width;
            bgr->height = frame->height;
            if (av_frame_get_buffer(bgr.get(), 0) < 0)
                return;
            sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, bgr->data, bgr->linesize);
            // For a 64x48 picture rowBytes is 192 and the picture holds 9216 bytes; copying row by
            // row drops the linesize padding.
            const std::size_t rowBytes = static_cast<std::size_t>(frame->width) * 3;
            for (int y = 0; y < frame->height; ++y)
                std::memcpy(picture.bgr.data() + y * rowBytes, bgr->data[0] + y * bgr->linesize[0], rowBytes);
            pictures.push_back(std::move(picture));
            // Unreffing releases the decoded buffers so the next receive can reuse the frame.
            av_frame_unref(frame.get());
        }
    };
    for (const auto& unit : stream) {
        std::vector<std::uint8_t> padded(unit.data);
        // The decoder may read past the end of its input, so the copy gets
        // AV_INPUT_BUFFER_PADDING_SIZE zero bytes that are not counted in size.
        padded.resize(unit.data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = padded.data();
        packet->size = static_cast<int>(unit.data.size());
        avcodec_send_packet(context.get(), packet.get());
        // The packet only borrowed padded, so it is cleared before padded is destroyed at the end
        // of the iteration.
        packet->data = nullptr;
        packet->size = 0;
        drain();
    }
    // A null packet flushes the decoder, and the final drain collects any pictures still queued.
    avcodec_send_packet(context.get(), nullptr);
    drain();
    return pictures;
}

} // namespace h264test
