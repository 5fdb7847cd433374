/*
 * Builds and checks the 16-byte frame header. encodeHeader lays out magic, version, kind, type,
 * channel, a zero reserved field and the payload length. decodeHeader rejects a bad magic, version
 * or kind before checkHeader applies the per-kind length and channel rules. encodeFrame puts an
 * encoded header in front of a copy of the payload, and the two kind predicates sort kinds by
 * which side sends them.
 */
#include "FrameHeader.h"

#include "common/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace vordel::linkwire {

const char* wireErrorText(WireError error)
{
    switch (error) {
    case WireError::None: return "no error";
    case WireError::BadMagic: return "bad magic";
    case WireError::BadVersion: return "unsupported framing version";
    case WireError::UnknownKind: return "unknown frame kind";
    case WireError::Oversize: return "frame too long";
    case WireError::BadLength: return "length not allowed for the frame kind";
    case WireError::BadChannel: return "channel out of range";
    }
    // Reached only for a value outside the enumerators, since every WireError has a case above.
    return "unknown error";
}

bool isClientKind(FrameKind kind)
{
    return kind == FrameKind::Init || kind == FrameKind::MenuWrite;
}

bool isRecorderKind(FrameKind kind)
{
    switch (kind) {
    case FrameKind::TalkOpen:
    case FrameKind::TalkClose:
    case FrameKind::MenuSection:
    case FrameKind::MenuWriteAck:
    case FrameKind::MenuInvalid:
    case FrameKind::MenuTimer:
        return true;
    default:
        return false;
    }
}

std::array<std::uint8_t, kHeaderSize> encodeHeader(const FrameHeader& header)
{
    std::array<std::uint8_t, kHeaderSize> bytes{};
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    bytes[4] = kVersion;
    bytes[5] = static_cast<std::uint8_t>(header.kind);
    putU16(&bytes[6], header.type);
    putU16(&bytes[8], header.channel);
    // Bytes 10 and 11 are always written as zero; decodeHeader never reads them, so any value
    // there is accepted on receipt.
    putU16(&bytes[10], 0);
    putU32(&bytes[12], header.length);
    return bytes;
}

WireError checkHeader(const FrameHeader& header, std::uint32_t maxPayload)
{
    // The caller's limit can only tighten kMaxPayload, never raise it: a maxPayload of 8 MiB still
    // caps at 4 MiB.
    const std::uint32_t limit = std::min(maxPayload, kMaxPayload);
    const std::uint32_t length = header.length;
    // Size is checked before the kind rules, so an oversize Init reports Oversize rather than
    // BadLength.
    if (length > limit)
        return WireError::Oversize;
    switch (header.kind) {
    case FrameKind::Init:
        return length == kInitPayloadSize ? WireError::None : WireError::BadLength;
    case FrameKind::Packet:
        // Only Packet and MenuInvalid must carry a channel below kChannelCount (0 to 3); the other
        // kinds ignore the channel field.
        return header.channel < kChannelCount ? WireError::None : WireError::BadChannel;
    case FrameKind::Bulk:
        return WireError::None;
    case FrameKind::KeepAlive:
    case FrameKind::TalkOpen:
    case FrameKind::TalkClose:
    case FrameKind::MenuTimer:
        return length == 0 ? WireError::None : WireError::BadLength;
    case FrameKind::MenuInvalid:
        if (length != 0)
            return WireError::BadLength;
        return header.channel < kChannelCount ? WireError::None : WireError::BadChannel;
    // Section and write frames have a variable length but must hold at least their fixed prefix: 4
    // bytes for a section, 8 for a write.
    case FrameKind::MenuSection:
        return length >= kMenuSectionPrefix ? WireError::None : WireError::BadLength;
    case FrameKind::MenuWrite:
        return length >= kMenuWritePrefix ? WireError::None : WireError::BadLength;
    case FrameKind::MenuWriteAck:
        return length == kMenuWriteAckSize ? WireError::None : WireError::BadLength;
    }
    // decodeHeader range-checks the kind first, so only a caller passing a cast value outside the
    // enumerators gets here.
    return WireError::UnknownKind;
}

WireError decodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes, FrameHeader& out,
                       std::uint32_t maxPayload)
{
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return WireError::BadMagic;
    if (bytes[4] != kVersion)
        return WireError::BadVersion;
    const std::uint8_t kind = bytes[5];
    // Relies on the kinds being contiguous from Init to MenuTimer; a kind added after MenuTimer
    // also needs this bound moved.
    if (kind < static_cast<std::uint8_t>(FrameKind::Init) || kind > static_cast<std::uint8_t>(FrameKind::MenuTimer))
        return WireError::UnknownKind;

    FrameHeader header;
    header.kind = static_cast<FrameKind>(kind);
    header.type = getU16(&bytes[6]);
    header.channel = getU16(&bytes[8]);
    header.length = getU32(&bytes[12]);
    const WireError error = checkHeader(header, maxPayload);
    if (error == WireError::None)
        out = header;
    return error;
}

std::vector<std::uint8_t> encodeFrame(FrameKind kind, std::uint16_t type, std::uint16_t channel,
                                      std::span<const std::uint8_t> payload)
{
    FrameHeader header;
    header.kind = kind;
    header.type = type;
    header.channel = channel;
    // encodeFrame does not call checkHeader, so the caller must keep the payload within its kind's
    // rules and kMaxPayload.
    header.length = static_cast<std::uint32_t>(payload.size());
    const auto head = encodeHeader(header);
    std::vector<std::uint8_t> frame(kHeaderSize + payload.size());
    std::memcpy(frame.data(), head.data(), kHeaderSize);
    // The copy is skipped for an empty payload, whose data() may be null.
    if (!payload.empty())
        std::memcpy(frame.data() + kHeaderSize, payload.data(), payload.size());
    return frame;
}

} // namespace vordel::linkwire
