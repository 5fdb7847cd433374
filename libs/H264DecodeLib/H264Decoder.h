#pragma once

#include "libs/H264DecodeLib/FfmpegHandles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace h264decode {

// One low-delay H.264 decoder: one access unit in, its picture out as 24-bit
// pixels (blue, green, red), rows top-down, width x 3 bytes per row.
class H264Decoder {
public:
    // Null when FFmpeg has no H.264 decoder or is out of memory.
    static std::unique_ptr<H264Decoder> create();

    // Decodes one access unit; false when no picture came out, the decoder
    // failed, or the picture needs more than `capacity` bytes.
    bool decode(const std::uint8_t* input, std::size_t length, std::uint8_t* output, std::size_t capacity,
                std::uint32_t& width, std::uint32_t& height);
    // Drops reference pictures and anything buffered.
    void flush();

private:
    H264Decoder() = default;
    bool open();
    bool convert(std::uint8_t* output, std::size_t capacity, std::uint32_t& width, std::uint32_t& height);
    // (Re)allocates m_converted for a picture of this size; false when out of memory.
    bool prepareConverted(int width, int height);

    CodecContextPtr m_context;
    PacketPtr m_packet;
    FramePtr m_frame;
    FramePtr m_picture;                 // the last picture of the current call
    FramePtr m_converted;               // BGR24 with padded rows, copied out row by row
    SwsPtr m_sws;
    std::vector<std::uint8_t> m_input;  // the access unit plus FFmpeg's zero padding
};

} // namespace h264decode
