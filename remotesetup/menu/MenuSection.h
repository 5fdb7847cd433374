#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vordel::remotesetup {

// Numbers of the recorder's menu sections the setup control reads.
inline constexpr std::uint32_t SECTION_CHANNEL_SETUP = 2;     // ChannelSetupTable
inline constexpr std::uint32_t SECTION_RECORD_CONFIG = 3;     // RecordConfigTable
inline constexpr std::uint32_t SECTION_SCHEDULE = 4;          // ScheduleTable
inline constexpr std::uint32_t SECTION_HOLIDAY = 5;           // HolidayTable
inline constexpr std::uint32_t SECTION_USER = 13;             // UserTable
inline constexpr std::uint32_t SECTION_SERIAL = 14;           // SerialSetup, never written
inline constexpr std::uint32_t SECTION_SYSTEM = 15;           // SystemSetup
inline constexpr std::uint32_t SECTION_DATE_TIME = 17;        // DateTimeSetup
inline constexpr std::uint32_t SECTION_RECORD_OVERWRITE = 18; // RecordOverwrite
inline constexpr std::uint32_t SECTION_AUDIO = 19;            // AudioSetup

// The three buffers the worker keeps the menu information in.
enum class MenuBuffer { Channel, Record, System };

inline constexpr std::size_t kChannelBufferSize = 1836;
inline constexpr std::size_t kRecordBufferSize = 4032;
inline constexpr std::size_t kSystemBufferSize = 1126;

// One numbered block of the recorder's configuration, read and written whole,
// and where the worker keeps it.
struct MenuSection {
    std::uint32_t number;
    std::size_t size;
    MenuBuffer buffer;
    std::size_t offset;  // into its buffer; the same for reading and writing
};

// Every section in the order the menu information is read.
inline constexpr std::array<MenuSection, 10> kMenuSections{{
    {SECTION_CHANNEL_SETUP, 1792, MenuBuffer::Channel, 4},
    {SECTION_RECORD_OVERWRITE, 4, MenuBuffer::Record, 4},
    {SECTION_RECORD_CONFIG, 48, MenuBuffer::Record, 8},
    {SECTION_SCHEDULE, 3136, MenuBuffer::Record, 56},
    {SECTION_HOLIDAY, 800, MenuBuffer::Record, 3192},
    {SECTION_USER, 440, MenuBuffer::System, 4},
    {SECTION_SERIAL, 8, MenuBuffer::System, 444},
    {SECTION_SYSTEM, 128, MenuBuffer::System, 452},
    {SECTION_DATE_TIME, 24, MenuBuffer::System, 1028},
    {SECTION_AUDIO, 34, MenuBuffer::System, 1052},
}};

// The section with that number, or null.
constexpr const MenuSection* findMenuSection(std::uint32_t number)
{
    for (const MenuSection& section : kMenuSections)
        if (section.number == number)
            return &section;
    return nullptr;
}

// Size of a section, 0 for a number the control does not know.
constexpr std::size_t menuSectionSize(std::uint32_t number)
{
    for (const MenuSection& section : kMenuSections)
        if (section.number == number)
            return section.size;
    return 0;
}

} // namespace vordel::remotesetup
