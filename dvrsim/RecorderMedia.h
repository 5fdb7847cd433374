#pragma once

#include "common/DvrTime.h"
#include "dvrsim/RecorderPackets.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace dvrsim {

// One encoded frame handed to the link: stream info fields and the bulk
// bytes (status block + H.264).
struct EncodedFrame {
    bool keyFrame = false;
    std::uint32_t timestampMs = 0;
    std::uint8_t frameRate = 0;
    std::span<const std::uint8_t> data;
};

// What the control plane needs from the recorder's screen, video and audio.
// Called from the link's thread; the frame sink is called from the media's
// own thread.
class RecorderMedia {
public:
    using FrameSink = std::function<void(const EncodedFrame&)>;

    virtual ~RecorderMedia() = default;

    // Starts producing frames into `sink`; false when there is no video.
    virtual bool startVideo(FrameSink sink) = 0;
    virtual void stopVideo() = 0;
    // The next frame is a key frame.
    virtual void requestKeyFrame() = 0;
    // New stream settings: the stream restarts from a key frame.
    virtual void applyStreamSettings(const packets::StreamSettings& settings) = 0;

    // Front-panel key; false when the recorder refused it (for example key lock).
    virtual bool pressKey(std::uint16_t code) = 0;
    virtual bool ptzAction(std::uint32_t channelIndex, std::uint32_t action) = 0;
    virtual bool startPlayback(const vordel::DvrTime& from) = 0;
    virtual void stopPlayback() = 0;

    // Camera titles to draw (one per camera); used from the next stream start on.
    virtual void setCameraTitles(const std::vector<std::string>& titles) = 0;
    // The next `bytes` of recorder talk audio (8-bit PCM, 4000 Hz).
    virtual std::vector<std::uint8_t> talkAudio(std::size_t bytes) = 0;
    // Stream time for audio headers, milliseconds.
    virtual std::uint32_t streamTimeMs() const = 0;
    // Microphone audio received from a client.
    virtual void microphoneAudio(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace dvrsim
