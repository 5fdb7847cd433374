#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace dvrsim {

// What the menu defaults and checks depend on.
struct MenuProfile {
    std::uint32_t channels = 16;  // 4, 8 or 16
    bool pal = false;
    std::int32_t zoneMinutes = 0;
    std::uint8_t zoneIndex = 31;
    bool dstEnabled = false;
    std::uint16_t holidayYear = 2026;
};

using SectionMap = std::map<std::uint32_t, std::vector<std::uint8_t>>;

// The menu sections of a new recorder.
SectionMap defaultMenuSections(const MenuProfile& profile);

// Why the bytes of a section hold a value the recorder refuses (the first
// such value is named); empty when every checked value is in range. Only the
// recorder's own cameras and camera groups are checked; entries beyond them
// are carried. `stored` is the section the recorder holds now (empty: none):
// a recording quality or menu time-out it already holds may come back as it
// stands, since a recorder can keep values there that no write may set (the
// setup tool sends back what it cannot show).
std::string menuSectionError(std::uint32_t section, std::span<const std::uint8_t> bytes, const MenuProfile& profile,
                             std::span<const std::uint8_t> stored = {});

// Camera titles (bytes 2..15 of each channel entry) of section 2, one per
// camera of the profile; an empty title is left empty.
std::vector<std::string> cameraTitlesOf(std::span<const std::uint8_t> channelSection, std::uint32_t channels);

} // namespace dvrsim
