#pragma once

#include "dvrsim/RecorderMedia.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace dvrsim {

// A recorder without video: keys and camera titles are recorded for tests,
// talk audio is a plain 500 Hz square tone, the stream clock stays at 0.
class NullMedia final : public RecorderMedia {
public:
    bool startVideo(FrameSink) override { return false; }
    void stopVideo() override {}
    void requestKeyFrame() override {}
    void applyStreamSettings(const packets::StreamSettings&) override {}
    bool pressKey(std::uint16_t code) override;
    bool ptzAction(std::uint32_t channelIndex, std::uint32_t action) override;
    bool startPlayback(const vordel::DvrTime& from) override;
    void stopPlayback() override {}
    void setCameraTitles(const std::vector<std::string>& titles) override;
    std::vector<std::uint8_t> talkAudio(std::size_t bytes) override;
    std::uint32_t streamTimeMs() const override { return 0; }
    void microphoneAudio(std::span<const std::uint8_t> bytes) override;

    std::vector<std::uint16_t> keys() const;
    std::vector<std::string> cameraTitles() const;
    std::uint64_t microphoneBytes() const { return m_micBytes.load(); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::uint16_t> m_keys;  // guarded by m_mutex
    std::vector<std::string> m_titles;  // guarded by m_mutex
    std::atomic<std::uint64_t> m_micBytes{0};
    std::uint64_t m_phase = 0;          // talk audio samples so far (link thread only)
};

} // namespace dvrsim
