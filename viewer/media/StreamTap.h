#pragma once

#include "viewer/session/ViewerMedia.h"

#include <cstdint>
#include <span>

namespace viewer {

// Sees the recorder's media as it is received, before the viewer's own
// handling (the clip recorder listens here). Every call comes from the view's
// window thread and must return quickly: a listener copies what it keeps.
class StreamTap {
public:
    virtual ~StreamTap() = default;

    // One video frame as received (84-byte status block, then H.264) with the
    // stream info that preceded it.
    virtual void videoFrameReceived(std::span<const std::uint8_t> frame, const StreamInfo& info) = 0;
    // Recorder audio (8-bit mono PCM, 4000 samples per second) stamped with the
    // last audio header's timestamp in milliseconds.
    virtual void audioReceived(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) = 0;
    // The session ended (any disconnect, the link dropping included).
    virtual void streamEnded() = 0;
};

} // namespace viewer
