#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vordel::remotesetup {

// Packet types the setup control exchanges with the recorder.
inline constexpr std::uint16_t PACKET_LOGIN = 1;                  // request and reply
inline constexpr std::uint16_t PACKET_LOGOUT = 3;                 // built, never sent
inline constexpr std::uint16_t PACKET_TIME = 10;                  // TimeRequest / time reply
inline constexpr std::uint16_t REQUEST_TYPE_READ_MENU_INFO = 21;  // request (no payload) and menu-ready reply
inline constexpr std::uint16_t PACKET_APPLY = 50;                 // ApplyNotice / apply result
inline constexpr std::uint16_t PACKET_VERSION = 85;

inline constexpr std::size_t kLoginRequestSize = 272;
inline constexpr std::size_t kLoginUserOffset = 0;
inline constexpr std::size_t kLoginPasswordOffset = 128;
inline constexpr std::size_t kLoginTextWidth = 128;
inline constexpr std::size_t kLoginVendorOffset = 256;
inline constexpr std::size_t kLoginClientKindOffset = 260;
inline constexpr std::uint32_t kSetupClientKind = 6;  // the viewer sends 4 here
inline constexpr std::size_t kTimeRequestSize = 28;
inline constexpr std::size_t kApplyNoticeSize = 4;
inline constexpr std::uint32_t kLoginAccepted = 1;

// A calendar date and time as the clock exchange carries it. A year of 1900
// or less means "unknown".
struct SetupTime {
    static constexpr int kUnknownYear = 1900;

    int year = kUnknownYear;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool known() const { return year > kUnknownYear; }
    friend bool operator==(const SetupTime&, const SetupTime&) = default;
};

// Clock request mode: ask for the recorder's clock, or set it.
enum class TimeRequestMode : std::uint32_t { Set = 0, Query = 1 };

// What the recorder's login reply tells the setup control.
struct LoginReply {
    std::uint32_t result = 0;        // 1 = accepted
    std::uint8_t recorderType = 0;   // byte 4
    std::uint8_t videoStandard = 0;  // byte 5
    std::uint8_t channelCount = 0;   // byte 7
};

// Login request: user at 0 and password at 128 (NUL-terminated, 128 bytes
// each), the skin's vendor number at 256 and 6 at 260, zero-filled.
std::vector<std::uint8_t> buildLoginRequest(std::string_view user, std::string_view password, std::uint32_t vendorId);
// TimeRequest: mode, then year, month, day, hour, minute, second as 32-bit values.
std::vector<std::uint8_t> buildTimeRequest(TimeRequestMode mode, const SetupTime& time);
// ApplyNotice: the 32-bit apply code.
std::vector<std::uint8_t> buildApplyNotice(std::uint32_t code);

// Login reply; nullopt when shorter than the 8 bytes read.
std::optional<LoginReply> parseLoginReply(std::span<const std::uint8_t> payload);
// Time reply (six 32-bit values); nullopt when shorter than 24 bytes.
std::optional<SetupTime> parseTimeReply(std::span<const std::uint8_t> payload);
// A 32-bit value at offset 0 (version, menu-ready, apply result); nullopt when short.
std::optional<std::uint32_t> parseU32(std::span<const std::uint8_t> payload);

} // namespace vordel::remotesetup
