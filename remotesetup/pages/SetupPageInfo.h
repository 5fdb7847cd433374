#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vordel::remotesetup {

// The three tab controls of the setup window, in tree order.
enum class SetupTab : std::uint8_t { Configuration = 0, Record = 1, External = 2 };
inline constexpr std::size_t kSetupTabCount = 3;

// The configuration pages, in the order of the page table.
enum class SetupPageId : std::uint8_t {
    Camera,
    Alarm,
    Buzzer,
    DateTime,
    EventPopup,
    Interval,
    Password,
    RecordConfig,
    RecordSchedule,
    RecordHoliday,
    Audio,
};
inline constexpr std::size_t kSetupPageCount = 11;

// Where a page sits and what it is called: its tab, its place among the
// tab's pages, its tab caption and frame caption (skin numbers), its class,
// its dialog number and the numbers of its group box and UPDATE button.
struct SetupPageInfo {
    SetupPageId id;
    SetupTab tab;
    int tabIndex;
    std::uint16_t tabCaption;
    std::uint16_t frameCaption;
    const char* className;
    std::uint32_t dialogId;
    std::uint32_t groupBoxId;
    std::uint32_t updateButtonId;
};

// The page table, in the order the pages are added to their tabs.
extern const std::array<SetupPageInfo, kSetupPageCount> kSetupPages;

const SetupPageInfo& setupPageInfo(SetupPageId id);

} // namespace vordel::remotesetup
