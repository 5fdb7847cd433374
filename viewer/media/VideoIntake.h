#pragma once

#include "viewer/media/MediaRing.h"
#include "viewer/session/ViewerMedia.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace viewer {

// Video frames from the bulk messages into the video ring, behind the
// key-frame latch. Window thread only, except the atomics read by workers.
//
// A stream info frame rate of 0 cannot give an interval (1000 / 0): the
// last valid rate is kept, and 30 frames per second is assumed before any.
class VideoIntake {
public:
    static constexpr std::uint8_t kDefaultFrameRate = 30;

    enum class Result {
        Ignored,   // empty frame
        Dropped,   // latch closed
        Queued,    // in the video ring: signal the decode worker
        Overflow,  // ring full: all rings emptied, latch closed
    };

    VideoIntake(MediaRing& video, MediaRing& microphone, MediaRing& third);

    // One frame (status block, then H.264) with the stream info that preceded it.
    Result frameIn(std::span<const std::uint8_t> frame, const StreamInfo& info);
    // Frames are dropped until the next key frame.
    void closeLatch() { m_latchOpen = false; }
    bool latchOpen() const { return m_latchOpen; }

    // The frame rate pacing uses (never 0).
    std::uint8_t frameRate() const { return m_frameRate.load(); }
    std::uint64_t bytesReceived() const { return m_bytes.load(); }
    std::uint64_t framesReceived() const { return m_frames.load(); }
    // Byte and frame counters back to 0.
    void resetCounters();

private:
    MediaRing& m_video;
    MediaRing& m_microphone;
    MediaRing& m_third;
    bool m_latchOpen = false;
    std::atomic<std::uint8_t> m_frameRate{kDefaultFrameRate};
    std::atomic<std::uint64_t> m_bytes{0};
    std::atomic<std::uint64_t> m_frames{0};
};

} // namespace viewer
