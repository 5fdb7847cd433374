#pragma once

#include <array>
#include <cstdint>

namespace viewer {

// Stream type of the recorder's network video: 0 custom, 1 "128K", 2 "256K", 3 "512K".
inline constexpr std::uint32_t kStreamTypeCount = 4;
inline constexpr std::uint32_t kQualityCount = 4;
inline constexpr std::uint32_t kFrameRateCount = 5;

// One row of the stream preset table; value A and value B go to the recorder unchanged.
struct StreamPreset {
    std::uint32_t quality = 0;
    std::uint32_t valueA = 0;
    std::uint32_t frameRate = 0;
    std::uint32_t valueB = 0;
};

// The preset table as it starts; row 0 (custom) takes the recorder's values later.
std::array<StreamPreset, kStreamTypeCount> defaultStreamPresets();

// The five frame rates of frame-rate list 211 for a video standard byte.
std::array<int, kFrameRateCount> frameRatesFor(std::uint8_t videoStandard);

using SetupPayload = std::array<std::uint8_t, 32>;

// Write stream settings (type 87): quality, value A, frame rate, value B, 0, type, 0, 0.
SetupPayload streamWritePayload(std::uint32_t quality, std::uint32_t frameRate, const StreamPreset& row,
                                std::uint32_t type);
// Read two-way audio settings (type 138): 1, 0 and six zeros.
SetupPayload twoWayAudioReadPayload();
// Write two-way audio settings (type 138): 1, 1, microphone, sound, channel and three zeros.
SetupPayload twoWayAudioWritePayload(bool microphone, bool sound, std::uint32_t channel);

} // namespace viewer
