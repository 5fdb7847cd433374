#pragma once

#include <array>
#include <cstdint>
#include <optional>

// How the pages show the values the recorder stores, and back.
namespace vordel::remotesetup::encoding {

// Audio levels: a signed byte shown as value + 116, shown range 0..170.
inline constexpr int kLevelBias = 116;
inline constexpr int kLevelShownMax = 170;
int levelShown(std::int8_t stored);
// The shown value is held to 0..170 first.
std::int8_t levelStored(int shown);

// Event update time: stored in units of 10 seconds.
int updateTimeShown(std::uint8_t units);
// Seconds / 10, held to 0..255.
std::uint8_t updateTimeUnits(int seconds);

// Menu time-out: list index 0..4 <-> 10, 30, 60, 180, 300 seconds.
inline constexpr std::array<std::uint16_t, 5> kMenuTimeouts{10, 30, 60, 180, 300};
// Index of the stored seconds; any other value shows as index 0.
int timeoutIndex(std::uint16_t seconds);
// Seconds of the index; an index outside the list gives 10.
std::uint16_t timeoutSeconds(int index);

// Recording quality: list index 0..2 <-> stored 2..4 (NORMAL, HIGH, HIGHEST).
// A stored code outside 2..4 has no list entry.
std::optional<int> qualityIndex(std::uint8_t stored);
// Stored code of the index; without a list entry the code read (`unchanged`) goes back.
std::uint8_t qualityStored(std::optional<int> index, std::uint8_t unchanged);

// Frame rates of the video standard (login reply byte 5): nonzero 25-frame
// list 3, 5, 8, 12, 25; zero 30-frame list 3, 5, 10, 15, 30.
std::array<std::uint8_t, 5> frameRates(std::uint8_t videoStandard);
// Position of the stored rate in the list; not in the list shows entry 0.
int frameRateIndex(std::uint8_t stored, std::uint8_t videoStandard);
// Listed rate of the index; an index outside the list stores 5.
std::uint8_t frameRateStored(int index, std::uint8_t videoStandard);

} // namespace vordel::remotesetup::encoding
