#pragma once

#include "dvrsim/RecorderMedia.h"
#include "dvrsim/video/MediaEngine.h"
#include "dvrsim/video/RecorderScreen.h"
#include "dvrsim/video/ToneGenerator.h"
#include "dvrsim/video/VideoOptions.h"
#include "dvrsim/video/WavWriter.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace dvrsim {

// The recorder's screen, H.264 stream and talk audio (the simulator's video
// part) behind the control plane's media interface.
class VideoMedia final : public RecorderMedia {
public:
    // `micWav`: file for the microphone audio received, or none.
    VideoMedia(VideoOptions options, MediaEngine::Clock clock, std::optional<std::filesystem::path> micWav);
    ~VideoMedia() override;

    bool startVideo(FrameSink sink) override;
    void stopVideo() override;
    void requestKeyFrame() override;
    void applyStreamSettings(const packets::StreamSettings& settings) override;
    bool pressKey(std::uint16_t code) override;
    bool ptzAction(std::uint32_t channelIndex, std::uint32_t action) override;
    bool startPlayback(const vordel::DvrTime& from) override;
    void stopPlayback() override;
    void setCameraTitles(const std::vector<std::string>& titles) override;
    std::vector<std::uint8_t> talkAudio(std::size_t bytes) override;
    std::uint32_t streamTimeMs() const override;
    void microphoneAudio(std::span<const std::uint8_t> bytes) override;

    RecorderScreen& screen() { return m_screen; }
    // Why the encoder could not start; empty when it runs.
    std::string lastError() const;

private:
    bool startEngine();  // m_mutex held

    VideoOptions m_options;  // guarded by m_mutex once constructed; m_screen copies it first
    MediaEngine::Clock m_clock;
    RecorderScreen m_screen;
    ToneGenerator m_tone;
    WavWriter m_wav;

    mutable std::mutex m_mutex;
    std::unique_ptr<MediaEngine> m_engine;  // guarded by m_mutex
    FrameSink m_sink;                       // guarded by m_mutex
    std::string m_error;                    // guarded by m_mutex
};

} // namespace dvrsim
