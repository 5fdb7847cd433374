#pragma once

// One encoded frame as the recorder sends it: stream info 83 carries
// keyFrame, timestampMs and frameRate; bulk 83 carries `data`, which is the
// 84-byte frame status block followed by one H.264 Annex-B access unit that
// starts with 00 00 00 01. An empty `data` means the encoder failed.

#include <array>
#include <cstdint>
#include <vector>

namespace dvrsim {

struct VideoFrame {
    bool keyFrame = false;
    std::uint32_t timestampMs = 0;
    std::uint8_t frameRate = 0;
    std::vector<std::uint8_t> data;
};

inline constexpr std::size_t kStreamInfoSize = 32;

// The 32-byte stream info payload (packet 83): u32 key flag at 4, u32
// timestamp at 16, u8 frame rate at 29, all else 0.
std::array<std::uint8_t, kStreamInfoSize> encodeStreamInfo(const VideoFrame& frame);

} // namespace dvrsim
