/*
 * Counts every non-empty frame, dropped ones included, and queues frames with a ring header only
 * from a key frame on; a full video ring empties all three rings and closes the latch, so queuing
 * resumes at the next key frame.
 */
#include "viewer/media/VideoIntake.h"

namespace viewer {

VideoIntake::VideoIntake(MediaRing& video, MediaRing& microphone, MediaRing& third)
    : m_video(video), m_microphone(microphone), m_third(third)
{
}

VideoIntake::Result VideoIntake::frameIn(std::span<const std::uint8_t> frame, const StreamInfo& info)
{
    if (frame.empty())
        return Result::Ignored;
    m_bytes += frame.size();
    ++m_frames;
    if (info.frameRate != 0)
        m_frameRate = info.frameRate;

    RecordHeader header;
    if (info.keyFrame) {
        header.keyFrame = 1;
        m_latchOpen = true;
    }
    if (!m_latchOpen)
        return Result::Dropped;

    header.timestampMs = info.timestampMs;
    // Integer division: 30 fps gives 33 ms, 25 gives 40.
    header.intervalMs = 1000u / m_frameRate.load();
    if (!m_video.put(header, frame)) {
        m_video.clear();
        m_third.clear();
        m_microphone.clear();
        m_latchOpen = false;
        return Result::Overflow;
    }
    return Result::Queued;
}

void VideoIntake::resetCounters()
{
    m_bytes = 0;
    m_frames = 0;
}

} // namespace viewer
