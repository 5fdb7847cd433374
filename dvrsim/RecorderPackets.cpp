/*
 * Converts recorder payloads between raw bytes and the packet structs, field by field at fixed
 * offsets, reading through ByteReader and writing into ByteWriter buffers of a fixed size.
 * Decoders return nullopt when a payload is shorter than its layout needs, and some also reject a
 * wrong leading marker. Callers can treat an empty optional as a malformed packet. Encoders write
 * only the offsets their layout names, and range checks on decoded values are mostly left to the
 * callers.
 */
#include "dvrsim/RecorderPackets.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace dvrsim::packets {

using vordel::ByteReader;
using vordel::ByteWriter;

std::optional<LoginRequest> decodeLoginRequest(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    // 264 bytes cover the two 128-byte text fields plus vendor at 256 and kind at 260. Any bytes
    // after these are ignored.
    if (!in.has(264))
        return std::nullopt;
    LoginRequest request;
    request.user = in.text(0, 128);
    request.password = in.text(128, 128);
    request.vendor = in.u32(256);
    request.kind = in.u32(260);
    // One ok() check after all four reads covers every field.
    if (!in.ok())
        return std::nullopt;
    return request;
}

Bytes encodeLoginReply(const LoginReply& reply)
{
    ByteWriter out(32);
    out.u32(0, reply.code);
    // Only a success, code 1, carries the profile bytes, the client id and the rights. Any other
    // code fills in just the leading u32 of the 32-byte reply.
    if (reply.code == 1) {
        out.u8(4, reply.recorderType)
            .u8(5, reply.videoStandard)
            .u8(6, reply.capability)
            .u8(7, reply.channels)
            .u32(24, reply.clientId)
            .u32(28, reply.rights);
    }
    return out.take();
}

Bytes encodeU32(std::uint32_t value)
{
    ByteWriter out(4);
    out.u32(0, value);
    return out.take();
}

std::optional<std::uint32_t> decodeU32(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    const std::uint32_t value = in.u32(0);
    if (!in.ok())
        return std::nullopt;
    return value;
}

Bytes encodeTimeZone(const TimeZoneSetting& zone)
{
    ByteWriter out(32);
    out.u32(0, 1);
    out.i32(16, zone.zoneMinutes);
    out.u8(14, zone.dstEnabled ? 1 : 0);
    // Without a DST rule, only the zone minutes at 16 and the switch flag at 14 follow the valid
    // marker.
    if (zone.rule) {
        const DstRule& rule = *zone.rule;
        out.u8(8, rule.start.month).u8(9, rule.start.day).u8(10, rule.start.hour);
        out.u8(11, rule.end.month).u8(12, rule.end.day).u8(13, rule.end.hour);
        out.u8(15, rule.offsetMinutes);
        out.u8(20, rule.start.week).u8(21, rule.start.weekday);
        out.u8(22, rule.end.week).u8(23, rule.end.weekday);
    }
    return out.take();
}

Bytes encodeRecordedRange(const vordel::DvrTime& first, const vordel::DvrTime& last)
{
    ByteWriter out(32);
    first.encodeTo(out.data() + 8);
    last.encodeTo(out.data() + 16);
    return out.take();
}

std::optional<ListRequest> decodeListRequest(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    // Only the length is checked. Mode, month and year are returned without range tests, so the
    // caller must validate them.
    if (!in.has(16))
        return std::nullopt;
    ListRequest request;
    request.mode = in.u32(4);
    request.month = in.u8(9);
    request.year = in.u16(10);
    return request;
}

Bytes encodeListHeader(std::uint32_t count, std::uint32_t mode, std::uint32_t total)
{
    ByteWriter out(12);
    out.u32(0, count).u32(4, mode).u32(8, total);
    return out.take();
}

std::optional<vordel::DvrTime> decodeSearchRequest(std::span<const std::uint8_t> payload)
{
    // A payload of at least 16 bytes is passed to DvrTime::decode starting at offset 4, and its
    // result is returned as is.
    if (payload.size() < 16)
        return std::nullopt;
    return vordel::DvrTime::decode(payload.subspan(4, vordel::DvrTime::kSize));
}

std::optional<std::uint16_t> decodeKeyPacket(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    if (!in.has(84) || in.u32(0) != 2)
        return std::nullopt;
    // Example: bytes 4 and 5 holding 0x01 and 0x2C give key code 0x012C.
    return static_cast<std::uint16_t>((in.u8(4) << 8) | in.u8(5));
}

std::optional<PtzRequest> decodePtzRequest(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    // Needs 16 bytes, although only the first eight are read.
    if (!in.has(16))
        return std::nullopt;
    return PtzRequest{in.u32(0), in.u32(4)};
}

Bytes encodeStreamSettings(const StreamSettings& settings)
{
    // The slots at 16 and 24..31 of the eight-u32 layout are not written.
    ByteWriter out(32);
    out.u32(0, settings.qualityIndex)
        .u32(4, settings.valueA)
        .u32(8, settings.frameRateIndex)
        .u32(12, settings.valueB)
        .u32(20, settings.type);
    return out.take();
}

std::optional<StreamSettings> decodeStreamSettings(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    // Decoding does not call valid(); the caller checks the ranges.
    if (!in.has(32))
        return std::nullopt;
    StreamSettings settings;
    settings.qualityIndex = in.u32(0);
    settings.valueA = in.u32(4);
    settings.frameRateIndex = in.u32(8);
    settings.valueB = in.u32(12);
    settings.type = in.u32(20);
    return settings;
}

std::optional<AudioRequest> decodeAudioRequest(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    // The first u32 must be 1. A read request (write flag 0) leaves the settings at their
    // defaults, and those defaults are not meant to be used.
    if (!in.has(32) || in.u32(0) != 1)
        return std::nullopt;
    AudioRequest request;
    request.write = in.u32(4) != 0;
    if (request.write) {
        request.settings.microphone = in.u32(8);
        request.settings.sound = in.u32(12);
        request.settings.channel = in.u32(16);
    }
    return request;
}

Bytes encodeAudioReply(std::uint32_t result, bool writeAnswer, const AudioSettings& settings)
{
    ByteWriter out(32);
    out.u32(0, result)
        .u16(4, writeAnswer ? 1 : 0)
        .u32(8, settings.microphone)
        .u32(12, settings.sound)
        .u32(16, settings.channel);
    return out.take();
}

std::optional<ClockRequest> decodeClockRequest(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    if (!in.has(28))
        return std::nullopt;
    ClockRequest request;
    request.mode = in.u32(0);
    const std::uint32_t year = in.u32(4);
    const std::uint32_t fields[5] = {in.u32(8), in.u32(12), in.u32(16), in.u32(20), in.u32(24)};
    // Out-of-range fields reject only a set (mode 0). Any other mode keeps the request with a
    // default time, because a read needs no time. Example: year 70000 with mode 1 still returns
    // the request.
    if (year > 65535)
        return request.mode == 0 ? std::nullopt : std::optional(request);
    for (std::uint32_t field : fields)
        if (field > 255)
            return request.mode == 0 ? std::nullopt : std::optional(request);
    // None of these casts can truncate, because each field was bounded just above.
    request.time.year = static_cast<std::uint16_t>(year);
    request.time.month = static_cast<std::uint8_t>(fields[0]);
    request.time.day = static_cast<std::uint8_t>(fields[1]);
    request.time.hour = static_cast<std::uint8_t>(fields[2]);
    request.time.minute = static_cast<std::uint8_t>(fields[3]);
    request.time.second = static_cast<std::uint8_t>(fields[4]);
    return request;
}

Bytes encodeClockReply(const vordel::DvrTime& time)
{
    ByteWriter out(28);
    // Every field is widened to u32, and the last four bytes are not written.
    out.u32(0, time.year).u32(4, time.month).u32(8, time.day).u32(12, time.hour).u32(16, time.minute).u32(20, time.second);
    return out.take();
}

Bytes encodeAudioHeader(std::uint32_t byteCount, std::uint32_t timestampMs)
{
    ByteWriter out(16);
    // The u32 at offset 12 is not written.
    out.u32(0, 1).u32(4, byteCount).u32(8, timestampMs);
    return out.take();
}

std::optional<std::uint32_t> decodeAudioHeaderCount(std::span<const std::uint8_t> payload)
{
    ByteReader in(payload);
    if (!in.has(16))
        return std::nullopt;
    // Only the byte count at 4 is read; the client's timestamp at 8 is ignored.
    return in.u32(4);
}

Bytes encodeStreamInfo(bool keyFrame, std::uint32_t timestampMs, std::uint8_t frameRate)
{
    ByteWriter out(32);
    out.u32(4, keyFrame ? 1 : 0).u32(16, timestampMs).u8(29, frameRate);
    return out.take();
}

Bytes encodeCameraTitles(const std::vector<std::string>& titles)
{
    // Each title takes a 32-byte slot. Example: three titles make 96 bytes, with index 2 at offset
    // 64 and its title at 68. An empty list yields an empty payload.
    ByteWriter out(titles.size() * 32);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        out.u32(i * 32, static_cast<std::uint32_t>(i));
        out.text(i * 32 + 4, titles[i], 28);
    }
    return out.take();
}

} // namespace dvrsim::packets
