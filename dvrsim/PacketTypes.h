/*
 * Names the 16-bit packet type numbers a recorder exchanges with the viewer and the setup control.
 * Handlers compare against these names rather than raw values. The numbers are not contiguous, and
 * a value not listed here has no name in this set.
 */
#pragma once

#include <cstdint>

// Packet types a recorder exchanges with the viewer and the setup control.
namespace dvrsim::ptype {

inline constexpr std::uint16_t kLogin = 1;
inline constexpr std::uint16_t kSearch = 5;
inline constexpr std::uint16_t kRecordedRange = 8;
inline constexpr std::uint16_t kClock = 10;
inline constexpr std::uint16_t kPtz = 19;
inline constexpr std::uint16_t kList = 20;
inline constexpr std::uint16_t kMenuInfo = 21;
inline constexpr std::uint16_t kApply = 50;
inline constexpr std::uint16_t kKey = 80;
inline constexpr std::uint16_t kIdentity = 81;
inline constexpr std::uint16_t kTimeZoneAck = 82;
inline constexpr std::uint16_t kStreamInfo = 83;
inline constexpr std::uint16_t kStop = 84;
inline constexpr std::uint16_t kVersion = 85;
inline constexpr std::uint16_t kStreamRead = 86;
inline constexpr std::uint16_t kStreamWrite = 87;
inline constexpr std::uint16_t kTalkRequest = 96;
inline constexpr std::uint16_t kTalkJoin = 97;
inline constexpr std::uint16_t kTalkLeave = 98;
inline constexpr std::uint16_t kTalkAudio = 99;
inline constexpr std::uint16_t kTalkControl = 100;
inline constexpr std::uint16_t kTalkClose = 101;
inline constexpr std::uint16_t kCameraTitles = 134;
inline constexpr std::uint16_t kTimeZone = 135;
inline constexpr std::uint16_t kAudioSettings = 138;

} // namespace dvrsim::ptype
