#pragma once

// The view's button tables the session's parts share: the rights groups and
// the PTZ and direction buttons with what each sends.

#include <algorithm>
#include <array>
#include <cstdint>

namespace viewer::detail {

inline constexpr std::array<std::uint32_t, 4> kLiveGroup{20012, 20016, 20076, 20080};
inline constexpr std::array<std::uint32_t, 15> kPtzGroup{20020, 20024, 20028, 20032, 20036, 20040, 20044, 20048,
                                                         20052, 20056, 20060, 20064, 20068, 20072, 20084};

// The PTZ and direction buttons: PTZ action in PTZ mode, key code otherwise (0: none).
struct PtzButton {
    std::uint32_t id;
    std::uint32_t action;
    std::uint16_t keyCode;
};
inline constexpr std::array<PtzButton, 12> kPtzButtons{{
    {20020, 13, 0},      {20024, 12, 0},      {20036, 11, 0},      {20040, 10, 0},
    {20044, 0, 0x0026},  {20048, 1, 0x0506},  {20052, 2, 0x0027},  {20056, 3, 0x0507},
    {20060, 4, 0x0028},  {20064, 5, 0x0508},  {20068, 6, 0x0025},  {20072, 7, 0x0505},
}};
inline constexpr std::uint32_t kPtzStop = 1;  // pending command: the stop action
inline constexpr std::uint32_t kPtzStopAction = 22;

inline const PtzButton* findPtzButton(std::uint32_t id)
{
    const auto it = std::find_if(kPtzButtons.begin(), kPtzButtons.end(), [id](const PtzButton& b) { return b.id == id; });
    return it == kPtzButtons.end() ? nullptr : &*it;
}

} // namespace viewer::detail
