#pragma once

// What the simulated recorder shows: operating mode, screen division, PIP,
// zoom, freeze, PTZ camera, playback position and status, key lock and the
// channel status words. Thread-safe: every member locks one mutex, so the
// control plane (keys, PTZ, search) and the media thread may call at once.
//
// Keys (key packet 80) change the state as recorderKeys() (RecorderKeys.h)
// says; camera keys above the count and keys the current mode has no use for
// are ignored (division, previous/next: live and play only; sequence, PIP,
// zoom, PTZ: from live only; play: from live or play; playback keys: play
// mode only).
// While the key lock is on, keys, PTZ actions and playback requests are refused.

#include <array>
#include <cstdint>
#include <mutex>

#include "common/DvrTime.h"
#include "dvrsim/video/RecorderKeys.h"
#include "dvrsim/video/StatusSnapshot.h"
#include "dvrsim/video/VideoOptions.h"

namespace dvrsim {

enum class KeyResult { Applied, Ignored, Locked };

inline constexpr std::size_t kFrameStatusBlockSize = 84;

// PTZ action codes of packet 19.
inline constexpr std::uint32_t kPtzZoomIn = 10;
inline constexpr std::uint32_t kPtzZoomOut = 11;
inline constexpr std::uint32_t kPtzFocusNear = 12;
inline constexpr std::uint32_t kPtzFocusFar = 13;
inline constexpr std::uint32_t kPtzStop = 22;

class RecorderScreen {
public:
    // Live mode, all cameras divided (4, 9 or 16 pictures); the alarm channel
    // of the options carries bit 0x100.
    explicit RecorderScreen(const VideoOptions& options);

    // Applies a front-panel key code; Locked while the key lock is on.
    KeyResult pressKey(std::uint16_t code);
    // Packet 19: actions 0..7 move camera channelIndex (0-based) in the eight
    // directions (0 up, clockwise) until action 22; 10..13 zoom in/out, focus
    // near/far. Makes that camera the PTZ camera. False when refused.
    bool ptzAction(std::uint32_t channelIndex, std::uint32_t action);
    // Search request: play mode from `from` at normal speed; false for an
    // invalid time or while locked.
    bool startPlayback(const vordel::DvrTime& from);
    // Leaves play mode for live (no effect in other modes).
    void stopPlayback();
    void setKeyLock(bool on);
    // Sets the status word of channel index (0-based); ignored out of range.
    void setChannelStatus(std::uint32_t channelIndex, std::uint32_t word);
    // Control-plane / test switch into any mode (for example menu mode).
    void setMode(RecorderMode mode);
    // Test switch: the playback status byte (speed, pause, direction); play mode only.
    void setPlaybackStatus(std::uint8_t status);
    // Advances time by elapsedMs of stream time: camera animation (not while
    // frozen), sequence switching, PTZ motion, playback position, key-lock timer.
    // `liveClock` is the recorder clock now (the play key starts from it).
    void advance(std::uint32_t elapsedMs, const vordel::DvrTime& liveClock);

    StatusSnapshot snapshot() const;
    // The 84-byte frame status block; the clock is `clock`, or the playback
    // position in play mode.
    std::array<std::uint8_t, kFrameStatusBlockSize> statusBlock(const vordel::DvrTime& clock) const;
    // Encodes a snapshot (no locking); used by statusBlock and by the engine.
    static std::array<std::uint8_t, kFrameStatusBlockSize> encodeStatusBlock(const StatusSnapshot& s,
                                                                             const vordel::DvrTime& clock);

private:
    struct Layout {
        std::uint8_t tiles = 16;
        std::uint8_t first = 0;
    };

    KeyResult applyKey(std::uint16_t code);  // m_mutex held
    KeyResult channelKey(std::uint32_t index);
    KeyResult divisionKey(std::uint8_t tiles);
    KeyResult pageKey(int direction);
    KeyResult enterMode(RecorderMode mode);
    KeyResult exitKey();
    KeyResult playKey();
    KeyResult playbackKey(KeyAction action);
    KeyResult directionKey(int dx, int dy);
    void startPlaybackLocked(std::int64_t fromMs);
    void leaveToLive();
    void movePtz(std::uint32_t action);
    void advancePlayback(std::uint32_t elapsedMs);
    std::uint8_t defaultTiles() const;
    std::uint8_t currentChannel() const;

    const std::uint32_t m_channels;
    const std::uint32_t m_sequenceDwellMs;
    const std::uint32_t m_playKeyRewindSec;
    const std::uint32_t m_frameIntervalMs;
    const int m_keyLockAtSec;

    mutable std::mutex m_mutex;
    StatusSnapshot m_state;             // guarded by m_mutex
    Layout m_savedLayout;               // guarded by m_mutex; layout to restore on exit
    std::uint32_t m_sequenceElapsedMs = 0;  // guarded by m_mutex
    std::uint32_t m_ptzElapsedMs = 0;       // guarded by m_mutex
    std::uint64_t m_runningMs = 0;          // guarded by m_mutex
    bool m_keyLockTimerFired = false;       // guarded by m_mutex
    std::int64_t m_lastLiveClockMs = 0;     // guarded by m_mutex
    std::uint32_t m_playRemainderUs = 0;    // guarded by m_mutex; sub-ms playback progress
};

} // namespace dvrsim
