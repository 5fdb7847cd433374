#pragma once

#include "common/DvrTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace viewer {

// The recorder's operating mode, byte 8 of every frame's status block.
enum class RecorderMode : std::uint8_t {
    Live = 0,
    Play = 1,
    Menu = 2,
    Sequence = 3,
    Pip = 4,
    Zoom = 5,
    Freeze = 6,
    Search = 7,
    Ptz = 8,
    Record = 9,
    Login = 10,
    Did = 15,
};

// Status text shown when the recorder enters `mode` ("NONE MODE" for unknown values).
const char* recorderModeText(std::uint8_t mode);

// The 84-byte status prefix of every video frame.
struct FrameStatusBlock {
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kMaxChannels = 16;
    static constexpr std::uint32_t kAnyChannelMask = 0x300;
    static constexpr std::uint8_t kPauseBit = 0x10;

    vordel::DvrTime clock;           // 0: recorder clock
    std::uint8_t mode = 0;           // 8: RecorderMode
    std::uint8_t division[2]{};      // 9, 10: screen division arguments
    std::uint8_t pip[2]{};           // 10, 11: picture-in-picture arguments (mode 4)
    std::uint8_t playbackStatus = 0; // 11: bits 0-3 speed, bit 4 pause, bit 5 direction (mode 1)
    std::uint8_t keyLock = 0;        // 12: 0 off
    std::array<std::uint32_t, kMaxChannels> channelStatus{};  // 20: one word per channel

    // Decodes the first 84 bytes; nullopt when the frame is shorter.
    static std::optional<FrameStatusBlock> decode(std::span<const std::uint8_t> frame);
    // True when any of the first `channelCount` status words has a bit of 0x300.
    bool anyChannelFlagged(std::uint32_t channelCount) const;
};

} // namespace viewer
