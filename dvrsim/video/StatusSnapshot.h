#pragma once

// A copy of everything the recorder screen shows at one moment: what goes into
// the frame status block and what the picture composer draws. Plain value.
//
// Division bytes of the status block, as this recorder fills them:
//   byte 9  pictures on screen: 1, 4, 9 or 16
//   byte 10 first camera on screen (0-based); in PIP mode the main camera
//   byte 11 PIP mode: the inset camera (0-based); play mode: playback status; else 0

#include <array>
#include <cstdint>

#include "dvrsim/video/RecorderMode.h"

namespace dvrsim {

// Playback status byte: bits 0-3 speed 0..10 (5 = normal, 0-4 slow 5..1,
// 6-10 fast 1..5), bit 4 pause, bit 5 backward.
inline constexpr std::uint8_t kPlaySpeedMask = 0x0F;
inline constexpr std::uint8_t kPlayNormalSpeed = 5;
inline constexpr std::uint8_t kPlayMaxSpeed = 10;
inline constexpr std::uint8_t kPlayPauseBit = 0x10;
inline constexpr std::uint8_t kPlayBackwardBit = 0x20;

// Channel status word bits: 0x100 alarm, 0x200 manual (panic) recording.
inline constexpr std::uint32_t kChannelAlarmBit = 0x100;
inline constexpr std::uint32_t kChannelManualRecordBit = 0x200;

inline constexpr std::uint32_t kMaxChannels = 16;

// State of the PTZ camera: pan/tilt offsets, zoom and focus steps.
struct PtzState {
    std::uint8_t channel = 0;  // 0-based camera that PTZ actions and direction keys move
    std::int32_t panX = 0;     // -1000..1000, positive = right
    std::int32_t panY = 0;     // -1000..1000, positive = down
    std::int32_t zoom = 0;     // 0..10
    std::int32_t focus = 0;    // -5..5
    std::uint32_t action = 22; // last PTZ action code; 22 = stopped
};

struct StatusSnapshot {
    RecorderMode mode = RecorderMode::Live;
    std::uint32_t channels = kMaxChannels;
    std::uint8_t divisionTiles = 16;   // 1, 4, 9 or 16
    std::uint8_t firstChannel = 0;     // 0-based
    std::uint8_t pipInset = 1;         // 0-based, used in PIP mode
    std::uint8_t playbackStatus = 0;   // meaningful in play mode
    bool keyLock = false;
    std::array<std::uint32_t, kMaxChannels> channelStatus{};
    PtzState ptz;
    std::int32_t zoomX = 500;          // zoom window position, permille of the free range
    std::int32_t zoomY = 500;
    std::int64_t playbackMs = 0;       // play mode: position, milliseconds since 1970-01-01
    std::uint32_t sceneMs = 0;         // animation time of the cameras (stops while frozen)
};

} // namespace dvrsim
