#pragma once

// Produces the recorder's live/playback video: composes the screen that the
// RecorderScreen describes (synthetic cameras with moving patterns, numbers,
// titles and the recorder clock) and encodes it with libx264 (Annex-B, no
// B-frames, zero latency, a key frame every keyInterval frames).
//
// start(sink) runs a pacing thread that calls, per frame interval,
// screen.advance(), then sink(frame). The sink runs on that thread; it must
// not call stop(). stop() is cooperative and bounded (one frame at most).
// produceFrame() does one frame synchronously (tests, benchmarks); it may be
// called while the thread runs (the encoder is locked).
// Timestamps are frame index × 1000 / fps, starting at 0.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/DvrTime.h"
#include "dvrsim/video/RecorderScreen.h"
#include "dvrsim/video/VideoFrame.h"
#include "dvrsim/video/VideoOptions.h"

namespace dvrsim {

class H264Encoder;
class ScreenComposer;

class MediaEngine {
public:
    using Clock = std::function<vordel::DvrTime()>;
    using Sink = std::function<void(const VideoFrame&)>;

    // Opens the encoder at once; valid() tells whether that worked.
    MediaEngine(VideoOptions options, RecorderScreen& screen, Clock clock);
    ~MediaEngine();
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    bool valid() const;
    // Why the encoder could not be opened or the last encode failed.
    std::string lastError() const;

    // Starts the pacing thread; false when running already or not valid.
    bool start(Sink sink);
    // Stops and joins the thread; safe when not running. Not from the sink.
    void stop();
    bool running() const { return m_running.load(); }

    // The next frame is a key frame (stream restart, a new viewer).
    void requestKeyFrame() { m_keyRequested.store(true); }
    // Advances the screen by one frame interval, composes and encodes.
    VideoFrame produceFrame();
    // Timestamp of the last frame produced (for audio headers on the same timeline).
    std::uint32_t streamTimeMs() const { return m_lastTimestampMs.load(); }

    std::uint32_t width() const { return m_options.width(); }
    std::uint32_t height() const { return m_options.height(); }
    std::uint32_t frameRate() const { return m_options.fps(); }

private:
    void run(std::stop_token stop);

    const VideoOptions m_options;
    RecorderScreen& m_screen;
    Clock m_clock;

    mutable std::mutex m_encodeMutex;
    std::unique_ptr<ScreenComposer> m_composer; // guarded by m_encodeMutex
    std::unique_ptr<H264Encoder> m_encoder;     // guarded by m_encodeMutex
    std::uint64_t m_frameIndex = 0;             // guarded by m_encodeMutex
    std::string m_lastError;                    // guarded by m_encodeMutex

    std::atomic<bool> m_keyRequested{false};
    std::atomic<std::uint32_t> m_lastTimestampMs{0};
    std::atomic<bool> m_running{false};

    std::mutex m_runMutex;
    std::condition_variable m_wake;  // waits on m_stopRequested
    bool m_stopRequested = false;    // guarded by m_runMutex
    Sink m_sink;                     // set before the thread starts, then read only by it
    std::jthread m_thread;
};

} // namespace dvrsim
