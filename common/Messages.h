#pragma once

#include <cstdint>

// Window message numbers of the suite. They are fixed: hosts, controls, the
// link library and the panels all rely on the same numbers.
namespace vordel::msg {

// Platform messages the stand-ins deliver with the usual meanings.
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;

// Control and host.
inline constexpr std::uint32_t WM_CLOSE_HOST = 1225;   // control asks its host to close it
inline constexpr std::uint32_t WM_HOST_CLOSED = 1425;  // host tells the launcher it closed

// Launcher bitmap buttons.
inline constexpr std::uint32_t WM_BUTTON_HOVER = 2062;
inline constexpr std::uint32_t WM_BUTTON_LEAVE = 2063;

// Remote setup control.
inline constexpr std::uint32_t WM_SETUP_RECONNECT = 1154;
inline constexpr std::uint32_t WM_SETUP_MENU_READY = 2024;
inline constexpr std::uint32_t WM_SETUP_SESSION_CLOSED = 2026;
inline constexpr std::uint32_t WM_TAB_CHANGING = 1025;
inline constexpr std::uint32_t WM_TAB_CHANGED = 1026;

// Viewer: image buttons and view.
inline constexpr std::uint32_t UM_BUTTON_CLICK = 1124;
inline constexpr std::uint32_t UM_BUTTON_REPEAT_END = 1125;
inline constexpr std::uint32_t UM_BUTTON_DRAWN = 1126;
inline constexpr std::uint32_t UM_BUTTON_REDRAW = 1127;
inline constexpr std::uint32_t UM_BUTTON_DOWN = 1128;
inline constexpr std::uint32_t UM_BUTTON_UP = 1129;
inline constexpr std::uint32_t UM_EVENT_LIST_READY = 1226;   // 0x4CA
inline constexpr std::uint32_t UM_RECORD_LIST_READY = 1227;  // 0x4CB
inline constexpr std::uint32_t UM_RECONNECT = 1228;
inline constexpr std::uint32_t UM_MIC_DATA = 1724;
inline constexpr std::uint32_t UM_PLAY_STATE = 1824;         // 0x720, to the view
inline constexpr std::uint32_t UM_CALENDAR_MONTH = 0x720;    // to the search dialog
inline constexpr std::uint32_t UM_CALENDAR_DAY = 0x721;
inline constexpr std::uint32_t UM_SLIDER_MOVING = 0x784;
inline constexpr std::uint32_t UM_SLIDER_MOVED = 0x785;

// Link library notifications (posted to the session window).
inline constexpr std::uint32_t LINK_PACKET = 1425;           // received packet; also 1625, 1635, 1645
inline constexpr std::uint32_t LINK_PACKET_2 = 1625;
inline constexpr std::uint32_t LINK_PACKET_3 = 1635;
inline constexpr std::uint32_t LINK_PACKET_4 = 1645;
inline constexpr std::uint32_t LINK_STREAM_DATA = 1637;      // bulk data with a StreamDataInfo
inline constexpr std::uint32_t LINK_CONNECT_RESULT = 1445;   // wParam nonzero: connected
inline constexpr std::uint32_t LINK_CLOSED = 1446;
inline constexpr std::uint32_t LINK_TALK_READY = 1639;
inline constexpr std::uint32_t LINK_TALK_CLOSED = 1640;
inline constexpr std::uint32_t LINK_MENU_INVALID_1 = 1428;   // menu information no longer ready
inline constexpr std::uint32_t LINK_MENU_INVALID_2 = 1628;
inline constexpr std::uint32_t LINK_MENU_INVALID_3 = 1638;
inline constexpr std::uint32_t LINK_MENU_INVALID_4 = 1648;
inline constexpr std::uint32_t LINK_IGNORED_1427 = 1427;
inline constexpr std::uint32_t LINK_IGNORED_1451 = 1451;
inline constexpr std::uint32_t LINK_MENU_TIMER = 1647;       // setup control starts its 5 s timer

// True for the four numbers that carry one received packet.
constexpr bool isLinkPacket(std::uint32_t id)
{
    return id == LINK_PACKET || id == LINK_PACKET_2 || id == LINK_PACKET_3 || id == LINK_PACKET_4;
}

constexpr bool isMenuInvalidation(std::uint32_t id)
{
    return id == LINK_MENU_INVALID_1 || id == LINK_MENU_INVALID_2 || id == LINK_MENU_INVALID_3
        || id == LINK_MENU_INVALID_4;
}

} // namespace vordel::msg
