/*
 * Builds the fixed-size payloads the setup control sends (login request, clock request, apply
 * notice) and decodes the recorder's login, time and single-value replies. Builders write each
 * field at a fixed offset into a buffer of the declared size and hand the bytes over. Parsers
 * first check that the payload covers every byte they read and otherwise return nullopt, so a
 * short reply never yields partly filled values.
 */
#include "remotesetup/session/SetupPackets.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace vordel::remotesetup {

std::vector<std::uint8_t> buildLoginRequest(std::string_view user, std::string_view password, std::uint32_t vendorId)
{
    ByteWriter writer(kLoginRequestSize);
    // Offsets are fixed, so the password always starts at 128 however long the user text is.
    writer.text(kLoginUserOffset, user, kLoginTextWidth)
        .text(kLoginPasswordOffset, password, kLoginTextWidth)
        .u32(kLoginVendorOffset, vendorId)
        .u32(kLoginClientKindOffset, kSetupClientKind);
    return writer.take();
}

std::vector<std::uint8_t> buildTimeRequest(TimeRequestMode mode, const SetupTime& time)
{
    ByteWriter writer(kTimeRequestSize);
    // Mode at 0 and six 4-byte values at 4 through 24: 4 + 6 × 4 = 28 bytes, the whole request.
    writer.u32(0, static_cast<std::uint32_t>(mode))
        .i32(4, time.year)
        .i32(8, time.month)
        .i32(12, time.day)
        .i32(16, time.hour)
        .i32(20, time.minute)
        .i32(24, time.second);
    return writer.take();
}

std::vector<std::uint8_t> buildApplyNotice(std::uint32_t code)
{
    ByteWriter writer(kApplyNoticeSize);
    writer.u32(0, code);
    return writer.take();
}

std::optional<LoginReply> parseLoginReply(std::span<const std::uint8_t> payload)
{
    ByteReader reader(payload);
    // Byte 7 is the last one read, so 8 bytes are required; bytes 6 and 1–3 of the result's
    // neighbours beyond offset 0 are not interpreted.
    if (!reader.has(8))
        return std::nullopt;
    LoginReply reply;
    reply.result = reader.u32(0);
    reply.recorderType = reader.u8(4);
    reply.videoStandard = reader.u8(5);
    reply.channelCount = reader.u8(7);
    return reply;
}

std::optional<SetupTime> parseTimeReply(std::span<const std::uint8_t> payload)
{
    ByteReader reader(payload);
    // Unlike the request, the reply has no mode field: six 4-byte values, year at 0 through second
    // at 20.
    if (!reader.has(24))
        return std::nullopt;
    SetupTime time;
    time.year = reader.i32(0);
    time.month = reader.i32(4);
    time.day = reader.i32(8);
    time.hour = reader.i32(12);
    time.minute = reader.i32(16);
    time.second = reader.i32(20);
    return time;
}

std::optional<std::uint32_t> parseU32(std::span<const std::uint8_t> payload)
{
    ByteReader reader(payload);
    if (!reader.has(4))
        return std::nullopt;
    return reader.u32(0);
}

} // namespace vordel::remotesetup
