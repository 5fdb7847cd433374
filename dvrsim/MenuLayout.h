#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Numbers and sizes of the recorder's menu sections, and the apply codes
// that commit them.
namespace dvrsim::menu {

inline constexpr std::uint32_t kChannelSetup = 2;
inline constexpr std::uint32_t kRecordConfig = 3;
inline constexpr std::uint32_t kSchedule = 4;
inline constexpr std::uint32_t kHoliday = 5;
inline constexpr std::uint32_t kUsers = 13;
inline constexpr std::uint32_t kSerial = 14;
inline constexpr std::uint32_t kSystem = 15;
inline constexpr std::uint32_t kDateTime = 17;
inline constexpr std::uint32_t kOverwrite = 18;
inline constexpr std::uint32_t kAudio = 19;

// Sections in the order the recorder pushes them before "menu ready".
inline constexpr std::array<std::uint32_t, 10> kSectionOrder = {
    kChannelSetup, kOverwrite, kRecordConfig, kSchedule, kHoliday, kUsers, kSerial, kSystem, kDateTime, kAudio};

inline constexpr std::size_t kChannelEntrySize = 112;
inline constexpr std::size_t kRecordGroupSize = 12;
inline constexpr std::size_t kScheduleEntrySize = 196;
inline constexpr std::size_t kHolidayEntrySize = 8;
inline constexpr std::size_t kHolidayCount = 100;
inline constexpr std::size_t kUserEntrySize = 44;
inline constexpr std::size_t kUserCount = 10;
inline constexpr std::size_t kMaxChannels = 16;

// Size of a section, or nullopt for a number the recorder does not have.
std::optional<std::size_t> sectionSize(std::uint32_t section);

// Sections an apply notice code commits (code 20 camera, 21 alarm and 2
// event popup all commit section 2); empty for an unknown code.
std::vector<std::uint32_t> sectionsForApplyCode(std::uint32_t code);

// The five recording rates of the video standard (25-frame for PAL).
std::array<std::uint8_t, 5> frameRates(bool pal);

} // namespace dvrsim::menu
