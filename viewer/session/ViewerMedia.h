#pragma once

#include <cstdint>
#include <span>

namespace viewer {

// What the stream info packet (type 83) says about the next video frame.
struct StreamInfo {
    bool keyFrame = false;
    std::uint32_t timestampMs = 0;
    std::uint8_t frameRate = 0;   // 0 is possible on the wire
};

// The media side of the view, as the session drives it. Implemented by the
// media pipeline (viewer/media); every call comes from the view's window
// thread unless noted.
class ViewerMedia {
public:
    virtual ~ViewerMedia() = default;

    // Connect command: clear the decoder's memory, reset, release and create it again.
    virtual void recreateDecoder() = 0;
    // Connect command: all frame, byte and timing counters back to 0.
    virtual void resetCounters() = 0;
    // Connected button state: start the decode, display, microphone and audio-out workers.
    virtual void startWorkers() = 0;
    // Disconnected button state: stop them (bounded, cooperative).
    virtual void stopWorkers() = 0;

    // Bulk type 83: one frame (84-byte status block, then H.264).
    virtual void videoFrameIn(std::span<const std::uint8_t> frame, const StreamInfo& info) = 0;
    // Packet 87 and the disconnect routine: empty the video, microphone and third
    // rings and the decoded-frame queue; frames are dropped until the next key frame.
    virtual void emptyQueues() = 0;
    // Disconnect routine: clear the display.
    virtual void clearDisplay() = 0;
    // Disconnect routine: close the key-frame latch and clear the frame counters.
    virtual void resetAfterDisconnect() = 0;
    // Bulk type 134: one camera title record (28 title bytes).
    virtual void setCameraTitle(std::uint32_t channel, std::span<const std::uint8_t> title) = 0;

    // Bulk type 99: recorder audio stamped with the last audio header's timestamp.
    virtual void audioIn(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) = 0;
    // Successful talk reply: the sound player may start.
    virtual void allowSoundStart() = 0;
    // Talk off while talking, and the disconnect command: stop and empty the player.
    virtual void stopSound() = 0;
    // Talk accepted: open the microphone the first time, restart it later.
    virtual void startMicrophone() = 0;
    virtual void stopMicrophone() = 0;
    // UM_MIC_DATA: one completed capture buffer, cut into ring records.
    virtual void microphoneDataIn(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace viewer
