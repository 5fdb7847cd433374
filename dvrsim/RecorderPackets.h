#pragma once

#include "common/DvrTime.h"
#include "dvrsim/TimeZoneSetting.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Payloads the recorder reads and writes, built and parsed field by field.
namespace dvrsim::packets {

using Bytes = std::vector<std::uint8_t>;

// Login request (272 bytes from the clients; at least 264 are needed).
inline constexpr std::uint32_t kViewerLogin = 4;
inline constexpr std::uint32_t kSetupLogin = 6;
struct LoginRequest {
    std::string user;
    std::string password;
    std::uint32_t vendor = 0;
    std::uint32_t kind = 0;  // kViewerLogin or kSetupLogin
};
std::optional<LoginRequest> decodeLoginRequest(std::span<const std::uint8_t> payload);

// Login reply, 32 bytes.
struct LoginReply {
    std::uint32_t code = 0;
    std::uint8_t recorderType = 0;
    std::uint8_t videoStandard = 0;  // nonzero: PAL
    std::uint8_t capability = 0;
    std::uint8_t channels = 0;
    std::uint32_t clientId = 0;
    std::uint32_t rights = 0;
};
Bytes encodeLoginReply(const LoginReply& reply);

// A payload of one u32.
Bytes encodeU32(std::uint32_t value);
// The first u32 of a payload; nullopt when it is shorter than 4 bytes.
std::optional<std::uint32_t> decodeU32(std::span<const std::uint8_t> payload);

// Time-zone packet 135, 32 bytes: u32 1 valid, the rule bytes at 8..15 and 20..23, zone at 16.
Bytes encodeTimeZone(const TimeZoneSetting& zone);

// Recorded time range, 32 bytes: start at 8, end at 16.
Bytes encodeRecordedRange(const vordel::DvrTime& first, const vordel::DvrTime& last);

// List request 20 (16 bytes): mode 0 events of a month, mode 1 records.
struct ListRequest {
    std::uint32_t mode = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
};
std::optional<ListRequest> decodeListRequest(std::span<const std::uint8_t> payload);
// List reply header, 12 bytes: count of the next chunk, mode, total.
Bytes encodeListHeader(std::uint32_t count, std::uint32_t mode, std::uint32_t total);

// Search (play from time) request 5, 16 bytes: DvrTime at 4.
std::optional<vordel::DvrTime> decodeSearchRequest(std::span<const std::uint8_t> payload);

// Key packet 80 (84 bytes): the key code from bytes 4 (high) and 5 (low).
std::optional<std::uint16_t> decodeKeyPacket(std::span<const std::uint8_t> payload);

// PTZ action 19, 16 bytes.
struct PtzRequest {
    std::uint32_t channelIndex = 0;
    std::uint32_t action = 0;
};
std::optional<PtzRequest> decodePtzRequest(std::span<const std::uint8_t> payload);

// Stream settings: 86 reply and 87 write share the layout of eight u32.
struct StreamSettings {
    std::uint32_t qualityIndex = 0;  // 0..3
    std::uint32_t valueA = 14;
    std::uint32_t frameRateIndex = 3;  // 0..4 in the standard's list
    std::uint32_t valueB = 1;
    std::uint32_t type = 3;  // 0 custom, 1 128K, 2 256K, 3 512K

    bool valid() const { return qualityIndex <= 3 && frameRateIndex <= 4 && type <= 3; }
    friend bool operator==(const StreamSettings&, const StreamSettings&) = default;
};
Bytes encodeStreamSettings(const StreamSettings& settings);
std::optional<StreamSettings> decodeStreamSettings(std::span<const std::uint8_t> payload);

// Two-way audio settings 138 (32 bytes).
struct AudioSettings {
    std::uint32_t microphone = 1;
    std::uint32_t sound = 1;
    std::uint32_t channel = 0;  // 0..3

    friend bool operator==(const AudioSettings&, const AudioSettings&) = default;
};
struct AudioRequest {
    bool write = false;
    AudioSettings settings;
};
std::optional<AudioRequest> decodeAudioRequest(std::span<const std::uint8_t> payload);
// Reply: u32 result, u16 0 for a read answer or 1 for a write answer, the three values at 8, 12, 16.
Bytes encodeAudioReply(std::uint32_t result, bool writeAnswer, const AudioSettings& settings);

// Clock request 10 (28 bytes): mode 1 asks, mode 0 sets.
struct ClockRequest {
    std::uint32_t mode = 0;
    vordel::DvrTime time;  // valid only for mode 0
};
std::optional<ClockRequest> decodeClockRequest(std::span<const std::uint8_t> payload);
// Clock reply, 28 bytes: year, month, day, hour, minute, second as u32, 4 spare.
Bytes encodeClockReply(const vordel::DvrTime& time);

// Talk audio header 99 (16 bytes): u32 1, u32 byte count, u32 timestamp, 0.
Bytes encodeAudioHeader(std::uint32_t byteCount, std::uint32_t timestampMs);
// Byte count announced by a client's audio header; nullopt when short.
std::optional<std::uint32_t> decodeAudioHeaderCount(std::span<const std::uint8_t> payload);

// Stream info 83 (32 bytes): key flag at 4, timestamp at 16, frame rate at 29.
Bytes encodeStreamInfo(bool keyFrame, std::uint32_t timestampMs, std::uint8_t frameRate);

// Camera titles for bulk 134: per channel u32 channel then 28 title bytes.
Bytes encodeCameraTitles(const std::vector<std::string>& titles);

} // namespace dvrsim::packets
