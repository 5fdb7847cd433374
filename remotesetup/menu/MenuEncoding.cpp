/*
 * Converts between the values the recorder stores and the values or list positions the pages show,
 * in both directions. Each function that maps a shown value back to a stored one clamps its input
 * or falls back to a fixed or caller-given value when the input is out of range.
 */
#include "remotesetup/menu/MenuEncoding.h"

#include <algorithm>

namespace vordel::remotesetup::encoding {
namespace {

constexpr std::array<std::uint8_t, 5> kRates25{3, 5, 8, 12, 25};
constexpr std::array<std::uint8_t, 5> kRates30{3, 5, 10, 15, 30};
constexpr std::uint8_t kQualityFirst = 2;
constexpr int kQualityCount = 3;

} // namespace

int levelShown(std::int8_t stored)
{
    return stored + kLevelBias;
}

std::int8_t levelStored(int shown)
{
    // Shown 0..170 becomes stored -116..54; shown 200 clamps to 170 and stores 54, and shown -5
    // clamps to 0 and stores -116.
    return static_cast<std::int8_t>(std::clamp(shown, 0, kLevelShownMax) - kLevelBias);
}

int updateTimeShown(std::uint8_t units)
{
    return units * 10;
}

std::uint8_t updateTimeUnits(int seconds)
{
    // Integer division drops the remainder, so 125 seconds stores 12 units and shows back as 120;
    // the largest storable time is 2550 seconds.
    return static_cast<std::uint8_t>(std::clamp(seconds / 10, 0, 255));
}

int timeoutIndex(std::uint16_t seconds)
{
    const auto it = std::find(kMenuTimeouts.begin(), kMenuTimeouts.end(), seconds);
    // Unknown stored seconds, such as 45, show as index 0, which writes back as 10 seconds.
    return it == kMenuTimeouts.end() ? 0 : static_cast<int>(it - kMenuTimeouts.begin());
}

std::uint16_t timeoutSeconds(int index)
{
    if (index < 0 || index >= static_cast<int>(kMenuTimeouts.size()))
        return kMenuTimeouts[0];
    return kMenuTimeouts[static_cast<std::size_t>(index)];
}

std::optional<int> qualityIndex(std::uint8_t stored)
{
    // Stored 3 gives index 1; stored 0 or 1 goes negative and stored 5 or more reaches the count,
    // so neither has an entry.
    const int index = stored - kQualityFirst;
    if (index < 0 || index >= kQualityCount)
        return std::nullopt;
    return index;
}

std::uint8_t qualityStored(std::optional<int> index, std::uint8_t unchanged)
{
    if (!index || *index < 0 || *index >= kQualityCount)
        return unchanged;
    return static_cast<std::uint8_t>(kQualityFirst + *index);
}

std::array<std::uint8_t, 5> frameRates(std::uint8_t videoStandard)
{
    // Any nonzero standard selects the 25-frame list, not only 1.
    return videoStandard != 0 ? kRates25 : kRates30;
}

int frameRateIndex(std::uint8_t stored, std::uint8_t videoStandard)
{
    const auto rates = frameRates(videoStandard);
    const auto it = std::find(rates.begin(), rates.end(), stored);
    // A stored rate missing from the current list, such as 8 under the 30-frame list, shows as
    // entry 0 (3 fps).
    return it == rates.end() ? 0 : static_cast<int>(it - rates.begin());
}

std::uint8_t frameRateStored(int index, std::uint8_t videoStandard)
{
    const auto rates = frameRates(videoStandard);
    // The fallback 5 is in both lists, at index 1.
    if (index < 0 || index >= static_cast<int>(rates.size()))
        return 5;
    return rates[static_cast<std::size_t>(index)];
}

} // namespace vordel::remotesetup::encoding
