/*
 * Deleters that let std::unique_ptr own FFmpeg's codec context, frames, packet and scaler context.
 * Each calls FFmpeg's matching free function when the pointer is reset or destroyed.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace h264decode {

// Owning handles for the FFmpeg objects the decoder keeps.
struct CodecContextFree {
    // avcodec_free_context takes a pointer to the pointer and nulls it, but that only clears this
    // by-value copy; the unique_ptr drops its own pointer itself.
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct SwsFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;

} // namespace h264decode
