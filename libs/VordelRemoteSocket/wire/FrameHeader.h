#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The link framing shared by the link library and the recorder simulator
// (docs/link-protocol.md): a 16-byte little-endian header, then the payload.
namespace vordel::linkwire {

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::uint32_t kMaxPayload = 4u * 1024u * 1024u;
inline constexpr std::array<std::uint8_t, 4> kMagic = {0x56, 0x52, 0x4C, 0x4B};   // "VRLK"
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::uint16_t kChannelCount = 4;

enum class FrameKind : std::uint8_t {
    Init = 1,
    Packet = 2,
    Bulk = 3,
    KeepAlive = 4,
    TalkOpen = 5,
    TalkClose = 6,
    MenuSection = 7,
    MenuWrite = 8,
    MenuWriteAck = 9,
    MenuInvalid = 10,
    MenuTimer = 11,
};

// Payload sizes the framing fixes for some kinds.
inline constexpr std::uint32_t kInitPayloadSize = 16;
inline constexpr std::uint32_t kMenuSectionPrefix = 4;
inline constexpr std::uint32_t kMenuWritePrefix = 8;
inline constexpr std::uint32_t kMenuWriteAckSize = 12;

enum class WireError {
    None,
    BadMagic,
    BadVersion,
    UnknownKind,
    Oversize,
    BadLength,    // a length the kind does not allow
    BadChannel,
};

struct FrameHeader {
    FrameKind kind = FrameKind::KeepAlive;
    std::uint16_t type = 0;
    std::uint16_t channel = 0;
    std::uint32_t length = 0;
};

struct Frame {
    FrameHeader header;
    std::vector<std::uint8_t> payload;
};

// Short English name of an error, for traces.
const char* wireErrorText(WireError error);

// True for kinds only a client sends (Init, MenuWrite); the others except
// Packet, Bulk and KeepAlive are sent only by a recorder.
bool isClientKind(FrameKind kind);
bool isRecorderKind(FrameKind kind);

// Writes the 16 header bytes.
std::array<std::uint8_t, kHeaderSize> encodeHeader(const FrameHeader& header);

// Checks and decodes 16 header bytes; `maxPayload` is capped at kMaxPayload.
// On an error `out` is left unchanged.
WireError decodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes, FrameHeader& out,
                       std::uint32_t maxPayload = kMaxPayload);

// Checks the per-kind rules (length, channel) of an already decoded header.
WireError checkHeader(const FrameHeader& header, std::uint32_t maxPayload = kMaxPayload);

// Header plus payload as one buffer; the header's length is taken from the payload.
std::vector<std::uint8_t> encodeFrame(FrameKind kind, std::uint16_t type, std::uint16_t channel,
                                      std::span<const std::uint8_t> payload = {});

} // namespace vordel::linkwire
