#pragma once

#include <cstdint>
#include <span>

namespace viewer {

// Size of a decoded picture in pixels.
struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The H.264 decoder as the decode step uses it. The default implementation
// (CodecApiDecoder) calls H264DecodeLib; tests substitute their own.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // Decodes one access unit (starting with 00 00 00 01) into `output` as
    // 24-bit pixels, rows top-down, width * 3 bytes per row. False when no
    // picture was written. May throw; the decode step counts that as a failure.
    virtual bool decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, PictureSize& size) = 0;
    // Forgets reference pictures (before every key frame).
    virtual void clearMemory() = 0;
    // Clear, reset, release and create again (the connect command).
    virtual void recreate() = 0;
};

} // namespace viewer
