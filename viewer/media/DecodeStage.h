#pragma once

#include "viewer/media/DecodedFrameQueue.h"
#include "viewer/media/MediaRing.h"
#include "viewer/media/VideoDecoder.h"

#include <vector>

namespace viewer {

// One decode step: a record from the video ring, decoded into the next slot
// of the decoded-frame queue. Holds the queue's mutex for the whole step
// (queue, then ring: the only place two of these locks are held).
class DecodeStage {
public:
    static constexpr std::size_t kInputBytes = 1048576;

    enum class Outcome {
        QueueFull,     // the frame waits in the ring
        RingEmpty,
        Decoded,       // a picture is queued: signal the display worker
        BadStartCode,  // "INVALID H264 DATA", frame dropped (also a frame shorter than its status block)
        DecodeFailed,  // "PLEASE RECONNECT", frame dropped
    };

    DecodeStage(DecodedFrameQueue& queue, MediaRing& video, VideoDecoder& decoder);

    // Runs one step. Reports nothing itself; the caller shows the texts after
    // the step, with no lock held.
    Outcome step();

private:
    Outcome decodeInto(DecodedFrame& slot, const RecordHeader& header);

    DecodedFrameQueue& m_queue;
    MediaRing& m_video;
    VideoDecoder& m_decoder;
    std::vector<std::uint8_t> m_input;  // decode worker only; allocated once
};

} // namespace viewer
