#pragma once

// libx264 through libavcodec: Annex-B access units, no B-frames, zero-latency
// tuning (one packet out per picture in), a key frame every keyInterval
// pictures or on request. Owns its AVCodecContext, AVFrame and AVPacket.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dvrsim/video/YuvImage.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace dvrsim {

class H264Encoder {
public:
    struct Settings {
        int width = 720;
        int height = 480;
        int frameRate = 30;
        int bitRateKbps = 1500;
        int keyInterval = 30;
        std::string preset = "veryfast";
    };

    struct Result {
        bool ok = false;
        bool keyFrame = false;
        std::string error;
    };

    // Opens the encoder; nullptr with `error` set when libx264 is missing or refuses.
    static std::unique_ptr<H264Encoder> open(const Settings& settings, std::string& error);
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    // Encodes one picture (of the opened size) and appends its access unit to
    // `out`, always starting with the 4-byte start code 00 00 00 01.
    Result encode(const YuvImage& picture, bool forceKeyFrame, std::vector<std::uint8_t>& out);

private:
    struct ContextDeleter {
        void operator()(AVCodecContext* c) const;
    };
    struct FrameDeleter {
        void operator()(AVFrame* f) const;
    };
    struct PacketDeleter {
        void operator()(AVPacket* p) const;
    };

    H264Encoder() = default;

    std::unique_ptr<AVCodecContext, ContextDeleter> m_context;
    std::unique_ptr<AVFrame, FrameDeleter> m_frame;
    std::unique_ptr<AVPacket, PacketDeleter> m_packet;
    std::int64_t m_pts = 0;
};

} // namespace dvrsim
