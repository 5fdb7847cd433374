#pragma once

#include <array>
#include <cstdint>

namespace viewer {

// Which buttons the session switches together.
enum class RightsGroup { None, Live, Ptz };

// One image button of the view: its resource number (also its identity),
// kind and rights group.
struct ViewButtonSpec {
    std::uint32_t id;
    bool toggle;
    bool autoRepeat;
    RightsGroup group;
};

// Auto-repeat period of the PTZ and direction keys.
inline constexpr std::uint32_t kViewRepeatPeriodMs = 500;

// Every image button of the view, ids 20000 to 20084 in steps of 4.
inline constexpr std::array<ViewButtonSpec, 22> kViewButtons{{
    {20000, false, false, RightsGroup::None},  // connect
    {20004, false, false, RightsGroup::None},  // disconnect
    {20008, false, false, RightsGroup::None},  // close the host
    {20012, true, false, RightsGroup::Live},   // key panel on/off
    {20016, false, false, RightsGroup::Live},  // stream and audio setup
    {20020, false, true, RightsGroup::Ptz},    // PTZ action 13
    {20024, false, true, RightsGroup::Ptz},    // PTZ action 12
    {20028, false, false, RightsGroup::Ptz},   // PTZ channel down
    {20032, false, false, RightsGroup::Ptz},   // PTZ channel up
    {20036, false, true, RightsGroup::Ptz},    // PTZ action 11
    {20040, false, true, RightsGroup::Ptz},    // PTZ action 10
    {20044, false, true, RightsGroup::Ptz},    // eight direction keys
    {20048, false, true, RightsGroup::Ptz},
    {20052, false, true, RightsGroup::Ptz},
    {20056, false, true, RightsGroup::Ptz},
    {20060, false, true, RightsGroup::Ptz},
    {20064, false, true, RightsGroup::Ptz},
    {20068, false, true, RightsGroup::Ptz},
    {20072, false, true, RightsGroup::Ptz},
    {20076, true, false, RightsGroup::Live},   // two-way audio on/off
    {20080, false, false, RightsGroup::Live},  // event search
    {20084, true, false, RightsGroup::Ptz},    // PTZ mode on/off
}};

// Layout rectangles of the view in the skin pack.
namespace layout {
inline constexpr std::uint32_t kBackground = 10001;
inline constexpr std::uint32_t kAddress = 30100;
inline constexpr std::uint32_t kPort = 30101;
inline constexpr std::uint32_t kUser = 30102;
inline constexpr std::uint32_t kPassword = 30103;
inline constexpr std::uint32_t kStatusList = 30104;
inline constexpr std::uint32_t kVideo = 30105;
inline constexpr std::uint32_t kPtzChannel = 30106;
inline constexpr std::uint32_t kVersion = 30107;
} // namespace layout

} // namespace viewer
