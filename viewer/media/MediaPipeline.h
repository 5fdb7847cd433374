#pragma once

#include "platform/Worker.h"
#include "viewer/media/DecodeStage.h"
#include "viewer/media/DecodedFrameQueue.h"
#include "viewer/media/DisplayStage.h"
#include "viewer/media/MediaClock.h"
#include "viewer/media/MediaRing.h"
#include "viewer/media/Microphone.h"
#include "viewer/media/SoundDevice.h"
#include "viewer/media/SoundPlayer.h"
#include "viewer/media/StreamTap.h"
#include "viewer/media/VideoDecoder.h"
#include "viewer/media/VideoDisplay.h"
#include "viewer/media/VideoIntake.h"
#include "viewer/session/MediaHost.h"
#include "viewer/session/ViewerMedia.h"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace viewer {

// What the pipeline drives. Decoder and display are required; the rest may
// be left empty (no sound device: no recorder audio; no microphone factory:
// no talk audio; no clock: the steady clock).
struct MediaPipelineParts {
    std::unique_ptr<VideoDecoder> decoder;
    std::unique_ptr<VideoDisplay> display;
    std::unique_ptr<SoundDevice> soundDevice;
    std::function<std::unique_ptr<Microphone>()> microphoneFactory;
    std::unique_ptr<MediaClock> clock;
    SoundPlayer::Threading soundThreading = SoundPlayer::Threading::OwnThread;
};

// The view's media: three rings, the decoded-frame queue, the sound player,
// the microphone and the four workers ("Decompress", "Display", "AudioOut",
// "AudioIn"). Everything is allocated at construction.
class MediaPipeline final : public ViewerMedia {
public:
    static constexpr const char* kInvalidH264 = "INVALID H264 DATA";
    static constexpr const char* kPleaseReconnect = "PLEASE RECONNECT";

    MediaPipeline(MediaHost& host, MediaPipelineParts parts);
    ~MediaPipeline() override;
    MediaPipeline(const MediaPipeline&) = delete;
    MediaPipeline& operator=(const MediaPipeline&) = delete;

    // ViewerMedia
    void recreateDecoder() override;
    void resetCounters() override;
    void startWorkers() override;
    void stopWorkers() override;
    void videoFrameIn(std::span<const std::uint8_t> frame, const StreamInfo& info) override;
    void emptyQueues() override;
    void clearDisplay() override;
    void resetAfterDisconnect() override;
    void setCameraTitle(std::uint32_t channel, std::span<const std::uint8_t> title) override;
    void audioIn(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) override;
    void allowSoundStart() override;
    void stopSound() override;
    void startMicrophone() override;
    void stopMicrophone() override;
    void microphoneDataIn(std::span<const std::uint8_t> bytes) override;

    // One decode step with its texts, as the decode worker runs it (tests and
    // benchmarks call it while the workers are stopped).
    DecodeStage::Outcome decodeOnce(std::stop_token stop = {});
    // One display step, as the display worker runs it.
    DisplayStage::Outcome displayOnce(std::stop_token stop = {});
    // One microphone record to the host, as the microphone worker does.
    bool sendMicrophoneOnce();

    // Who else sees the received media (the clip recorder); null for nobody.
    // Window thread only; the tap must outlive its installation.
    void setStreamTap(StreamTap* tap) { m_tap = tap; }
    // A copy of the picture drawn last with its frame's status; nullopt when
    // nothing was drawn since the display was last cleared.
    std::optional<ShownPicture> shownPicture() const { return m_display.shownPicture(); }

    bool workersRunning() const;
    std::uint64_t bytesReceived() const { return m_intake.bytesReceived(); }
    std::uint64_t framesReceived() const { return m_intake.framesReceived(); }
    std::uint64_t framesShown() const { return m_display.framesShown(); }
    bool latchOpen() const { return m_intake.latchOpen(); }
    MediaRing& videoRing() { return m_videoRing; }
    MediaRing& microphoneRing() { return m_microphoneRing; }
    MediaRing& thirdRing() { return m_thirdRing; }
    DecodedFrameQueue& decodedFrames() { return m_queue; }
    // Null when there is no sound device.
    SoundPlayer* soundPlayer() { return m_soundPlayer.get(); }

private:
    void decodeWork(std::stop_token stop);
    void displayWork(std::stop_token stop);
    void microphoneWork(std::stop_token stop);
    void audioOutWork(std::stop_token stop);

    MediaHost& m_host;
    std::unique_ptr<VideoDecoder> m_decoder;
    std::unique_ptr<VideoDisplay> m_videoDisplay;
    std::unique_ptr<MediaClock> m_clock;
    std::unique_ptr<SoundDevice> m_soundDevice;
    std::unique_ptr<SoundPlayer> m_soundPlayer;
    std::function<std::unique_ptr<Microphone>()> m_microphoneFactory;
    std::unique_ptr<Microphone> m_microphone;  // window thread only; opened at the first accepted talk
    StreamTap* m_tap = nullptr;                // window thread only

    MediaRing m_videoRing;
    MediaRing m_microphoneRing;
    MediaRing m_thirdRing;  // nothing fills it; the audio-out worker drains it
    DecodedFrameQueue m_queue;
    VideoIntake m_intake;
    DecodeStage m_decode;
    DisplayStage m_display;
    std::vector<std::uint8_t> m_microphoneRecord;  // microphone worker only
    std::vector<std::uint8_t> m_audioOutRecord;    // audio-out worker only

    platform::Worker m_decodeWorker{"Decompress Close Event", "Decompress Work Event", "decode"};
    platform::Worker m_displayWorker{"Display Close Event", "Display Work Event", "display"};
    platform::Worker m_audioOutWorker{"AudioOut Close Event", "AudioOut Work Event", "audio-out"};
    platform::Worker m_microphoneWorker{"AudioIn Close Event", "AudioIn Work Event", "mic"};
};

} // namespace viewer
