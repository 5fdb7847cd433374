/*
 * Produces the recorder's video. A worker thread started by start() calls produceFrame once per
 * frame period. Each call advances the RecorderScreen by the elapsed stream time, composes the
 * picture, writes the screen's status block, and appends the H.264 access unit before handing the
 * frame to the sink. m_encodeMutex guards the encoder, error text and frame index. m_runMutex and
 * m_wake carry the stop request. The key-frame request is an atomic flag read here.
 */
#include "dvrsim/video/MediaEngine.h"

#include <chrono>

#include "dvrsim/video/CivilTime.h"
#include "dvrsim/video/H264Encoder.h"
#include "dvrsim/video/ScreenComposer.h"
#include "platform/ThreadName.h"

namespace dvrsim {
namespace {

std::uint32_t timestampOf(std::uint64_t frameIndex, std::uint32_t fps)
{
    // Integer milliseconds of a frame index. At 30 fps, frames 1, 2 and 3 fall at 33, 66 and 100
    // ms.
    return static_cast<std::uint32_t>(frameIndex * 1000 / fps);
}

} // namespace

MediaEngine::MediaEngine(VideoOptions options, RecorderScreen& screen, Clock clock)
    : m_options(std::move(options)), m_screen(screen), m_clock(std::move(clock))
{
    m_composer = std::make_unique<ScreenComposer>(m_options);
    H264Encoder::Settings settings;
    settings.width = static_cast<int>(m_options.width());
    settings.height = static_cast<int>(m_options.height());
    settings.frameRate = static_cast<int>(m_options.fps());
    // A bit rate of 0 means the default of 1500 kbps.
    settings.bitRateKbps = static_cast<int>(m_options.bitRateKbps != 0 ? m_options.bitRateKbps : 1500);
    settings.keyInterval = static_cast<int>(m_options.keyInterval());
    settings.preset = m_options.x264Preset;
    m_encoder = H264Encoder::open(settings, m_lastError);
}

MediaEngine::~MediaEngine()
{
    stop();
}

bool MediaEngine::valid() const
{
    std::lock_guard lock(m_encodeMutex);
    return m_encoder != nullptr;
}

std::string MediaEngine::lastError() const
{
    std::lock_guard lock(m_encodeMutex);
    return m_lastError;
}

VideoFrame MediaEngine::produceFrame()
{
    std::lock_guard lock(m_encodeMutex);
    VideoFrame frame;
    const std::uint32_t fps = m_options.fps();
    // Clamped because the field is a byte.
    frame.frameRate = static_cast<std::uint8_t>(fps > 255 ? 255 : fps);
    frame.timestampMs = timestampOf(m_frameIndex, fps);
    if (!m_encoder)
        return frame;

    const vordel::DvrTime clock = m_clock ? m_clock() : vordel::DvrTime{};
    // Deriving the step from the rounded timestamps keeps the screen in step with the stream. At
    // 30 fps the steps run 33, 33, 34, which adds up to 100 ms every three frames.
    const std::uint32_t elapsed = m_frameIndex == 0 ? 0 : frame.timestampMs - timestampOf(m_frameIndex - 1, fps);
    m_screen.advance(elapsed, clock);
    const StatusSnapshot snap = m_screen.snapshot();
    // During playback the picture shows the playback position; otherwise it shows the wall clock.
    const vordel::DvrTime shown = snap.mode == RecorderMode::Play ? epochMsToDvrTime(snap.playbackMs) : clock;

    YuvImage picture(m_composer->width(), m_composer->height());
    m_composer->compose(snap, shown, picture);

    const auto status = RecorderScreen::encodeStatusBlock(snap, clock);
    // The status block goes first in the frame data, and encode() appends the access unit after
    // it.
    frame.data.assign(status.begin(), status.end());
    const bool forceKey = m_keyRequested.exchange(false);
    const H264Encoder::Result result = m_encoder->encode(picture, forceKey, frame.data);
    if (!result.ok) {
        m_lastError = result.error;
        // A frame with empty data is not passed to the sink by run(). m_frameIndex is left
        // unchanged, so the next frame reuses this timestamp.
        frame.data.clear();
        if (forceKey)
            m_keyRequested.store(true);  // try again with the next picture
        return frame;
    }
    frame.keyFrame = result.keyFrame;
    m_lastTimestampMs.store(frame.timestampMs);
    ++m_frameIndex;
    return frame;
}

bool MediaEngine::start(Sink sink)
{
    // Refuses to start twice, or without an opened encoder.
    if (m_running.load() || !valid())
        return false;
    {
        std::lock_guard lock(m_runMutex);
        m_stopRequested = false;
    }
    // Assigned before the thread is created, so the thread sees the sink without a lock.
    m_sink = std::move(sink);
    m_running.store(true);
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    return true;
}

void MediaEngine::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_runMutex);
        // Set under the mutex the waiter holds, so the notify cannot fall between the waiter
        // checking the flag and starting to sleep.
        m_stopRequested = true;
    }
    m_wake.notify_all();
    m_thread.join();
    // Replacing the thread object lets a later start() assign a new thread.
    m_thread = std::jthread();
    m_running.store(false);
}

void MediaEngine::run(std::stop_token stop)
{
    platform::setCurrentThreadName("sim-media");
    using namespace std::chrono;
    // One frame period: at 30 fps that is 33,333,333 ns.
    const auto interval = duration_cast<steady_clock::duration>(nanoseconds(1'000'000'000LL / m_options.fps()));
    auto due = steady_clock::now();
    while (!stop.stop_requested()) {
        VideoFrame frame = produceFrame();
        if (!frame.data.empty() && m_sink)
            m_sink(frame);
        // Deadlines advance from the previous deadline, not from now, so per-frame delays do not
        // add up to drift.
        due += interval;
        const auto now = steady_clock::now();
        if (now > due + seconds(1))
            due = now;  // fell far behind (a stalled sink): pace from now instead of bursting
        std::unique_lock lock(m_runMutex);
        // Sleeps until the next deadline. It wakes early, and ends the loop, once stop() sets
        // m_stopRequested.
        if (m_wake.wait_until(lock, due, [this] { return m_stopRequested; }))
            break;
    }
}

} // namespace dvrsim
