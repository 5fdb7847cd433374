#pragma once

// H.264 streams made with libx264 for the decoder's tests and benchmarks, and
// FFmpeg's own decode of them as the reference.

#include <cstdint>
#include <vector>

namespace h264test {

struct EncodedFrame {
    std::vector<std::uint8_t> data;  // one Annex-B access unit
    bool key = false;
};

struct ReferencePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;  // rows top-down, width x 3 bytes each
};

// `count` frames of a moving synthetic picture, zero latency, no B-frames, a
// key frame every `gop` frames; empty when libx264 is missing.
std::vector<EncodedFrame> encodeStream(int width, int height, int count, int gop = 30, int seed = 0);

// libavcodec with its default settings, then swscale to BGR24: the pictures
// the stream must decode to.
std::vector<ReferencePicture> referenceDecode(const std::vector<EncodedFrame>& stream);

} // namespace h264test
