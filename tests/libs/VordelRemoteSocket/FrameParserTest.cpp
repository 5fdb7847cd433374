/*
 * GoogleTest checks for FrameParser and the payload encoders and decoders. A parameterized table
 * feeds malformed headers and expects a specific WireError that stays set and yields no frame.
 * Other tests feed valid streams whole or in pieces, write payloads straight into the parser's
 * buffer, apply payload size limits and a custom allocator, and compare encodings byte for byte
 * with fixed tables. The header helper writes raw headers, so fields encodeFrame would refuse can
 * still be tested.
 */
#include "wire/FrameParser.h"
#include "wire/FramePayloads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <ostream>

using namespace vordel::linkwire;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes a 16-byte header: the four magic bytes, version, kind, type and channel as little-endian
// 16-bit values, two zero bytes, then length as little-endian 32-bit. For example, length 0x0102
// is written as 0x02, 0x01, 0, 0.
Bytes header(std::uint8_t kind, std::uint16_t type, std::uint16_t channel, std::uint32_t length,
             std::uint8_t version = kVersion)
{
    return {0x56, 0x52, 0x4C, 0x4B, version, kind, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
            static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(channel >> 8), 0, 0,
            static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
}

// a is taken by value so the result can be built in place and returned.
Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pulls every frame the parser has completed; next returns false once none is ready.
std::vector<Frame> drain(FrameParser& parser)
{
    std::vector<Frame> frames;
    Frame frame;
    while (parser.next(frame))
        frames.push_back(std::move(frame));
    return frames;
}

struct MalformedCase {
    const char* name;
    Bytes bytes;
    WireError expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName(const testing::TestParamInfo<MalformedCase>& info)
{
    return info.param.name;
}

class LinkFrameParserMalformed : public testing::TestWithParam<MalformedCase> {};

// Every case expects the same error from feed and error(), no queued frame, and no payload space
// open.
TEST_P(LinkFrameParserMalformed, ReportsErrorAndYieldsNoFrame)
{
    const auto& c = GetParam();
    FrameParser parser;
    EXPECT_EQ(parser.feed(c.bytes), c.expected);
    EXPECT_EQ(parser.error(), c.expected);
    EXPECT_EQ(parser.readyFrames(), 0u);
    EXPECT_TRUE(parser.payloadSpace().empty());

    // The error is sticky: a valid frame afterwards is not parsed.
    EXPECT_EQ(parser.feed(encodeFrame(FrameKind::KeepAlive, 0, 0)), c.expected);
    EXPECT_EQ(parser.readyFrames(), 0u);
}

// Plain HTTP text must fail on the magic check before any other field is read.
const std::string kHttp = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, LinkFrameParserMalformed,
    testing::Values(
        MalformedCase{"BadMagic", concat({0x56, 0x52, 0x4C, 0x4C}, Bytes(12, 0)), WireError::BadMagic},
        MalformedCase{"Http", Bytes(kHttp.begin(), kHttp.end()), WireError::BadMagic},
        MalformedCase{"AllOnes", Bytes(64, 0xFF), WireError::BadMagic},
        MalformedCase{"Zeros", Bytes(16, 0), WireError::BadMagic},
        MalformedCase{"Version0", header(2, 1, 0, 0, 0), WireError::BadVersion},
        MalformedCase{"Version2", header(2, 1, 0, 0, 2), WireError::BadVersion},
        MalformedCase{"Kind0", header(0, 0, 0, 0), WireError::UnknownKind},
        MalformedCase{"Kind12", header(12, 0, 0, 0), WireError::UnknownKind},
        MalformedCase{"Kind255", header(255, 0, 0, 0), WireError::UnknownKind},
        MalformedCase{"PacketOversize", header(2, 1, 0, kMaxPayload + 1), WireError::Oversize},
        MalformedCase{"BulkLengthMax32", header(3, 83, 0, 0xFFFFFFFFu), WireError::Oversize},
        MalformedCase{"KeepAliveWithPayload", concat(header(4, 0, 0, 1), {0}), WireError::BadLength},
        MalformedCase{"TalkOpenWithPayload", header(5, 0, 0, 4), WireError::BadLength},
        MalformedCase{"InitShort", header(1, 0, 0, 15), WireError::BadLength},
        MalformedCase{"InitLong", header(1, 0, 0, 17), WireError::BadLength},
        MalformedCase{"MenuSectionShort", header(7, 0, 0, 3), WireError::BadLength},
        MalformedCase{"MenuWriteShort", header(8, 0, 0, 7), WireError::BadLength},
        MalformedCase{"MenuAckShort", header(9, 0, 0, 11), WireError::BadLength},
        MalformedCase{"MenuInvalidWithPayload", header(10, 0, 0, 1), WireError::BadLength},
        MalformedCase{"PacketChannel4", header(2, 1, 4, 0), WireError::BadChannel},
        MalformedCase{"MenuInvalidChannel9", header(10, 0, 9, 0), WireError::BadChannel},
        MalformedCase{"OversizeWithPayloadBytesFollowing",
                      concat(header(3, 83, 0, kMaxPayload + 1), Bytes(100, 0xAB)), WireError::Oversize}),
    caseName);

// feed reports the error found in the trailing 16 bytes, but the Packet decoded before them is
// still returned by next.
TEST(LinkFrameParser, ValidFrameBeforeAnErrorIsKept)
{
    FrameParser parser;
    const Bytes stream = concat(encodeFrame(FrameKind::Packet, 85, 0, Bytes{1, 2, 3, 4}), Bytes(16, 0xEE));
    EXPECT_EQ(parser.feed(stream), WireError::BadMagic);
    const auto frames = drain(parser);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.type, 85);
}

TEST(LinkFrameParser, TruncatedHeaderAndPayloadWaitForMore)
{
    // The frame is 16 header bytes plus 3 payload bytes, 19 in all.
    const Bytes frame = encodeFrame(FrameKind::Packet, 21, 2, Bytes{9, 8, 7});
    FrameParser parser;
    // 15 bytes fall one short of a header, so the parser waits in the middle of a frame and
    // reports no error.
    EXPECT_EQ(parser.feed(std::span(frame).first(15)), WireError::None);
    EXPECT_TRUE(parser.midFrame());
    EXPECT_EQ(parser.readyFrames(), 0u);
    // Bytes 15 and 16 complete the header and supply one payload byte, leaving 2 of 3 to fill.
    EXPECT_EQ(parser.feed(std::span(frame).subspan(15, 2)), WireError::None);
    EXPECT_EQ(parser.payloadSpace().size(), 2u);
    EXPECT_EQ(parser.readyFrames(), 0u);
    EXPECT_EQ(parser.feed(std::span(frame).subspan(17)), WireError::None);
    EXPECT_FALSE(parser.midFrame());
    const auto frames = drain(parser);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.kind, FrameKind::Packet);
    EXPECT_EQ(frames[0].header.channel, 2);
    EXPECT_EQ(frames[0].payload, (Bytes{9, 8, 7}));
}

// A stream of every kind, fed in one piece and byte by byte, gives the same frames.
TEST(LinkFrameParser, StreamOfAllKindsInAnyPieces)
{
    struct Sent {
        FrameKind kind;
        std::uint16_t type;
        std::uint16_t channel;
        Bytes payload;
    };
    // One frame of each kind, including an empty Packet on channel 3 and a 5000-byte Bulk payload.
    const std::vector<Sent> sent = {
        {FrameKind::Init, 0, 0, encodeInit({1, 1048576, 2000})},
        {FrameKind::Packet, 85, 0, {3, 2, 1, 0}},
        {FrameKind::Packet, 86, 3, {}},
        {FrameKind::Bulk, 83, 0, Bytes(5000, 0x5A)},
        {FrameKind::KeepAlive, 0, 0, {}},
        {FrameKind::TalkOpen, 0, 0, {}},
        {FrameKind::TalkClose, 0, 0, {}},
        {FrameKind::MenuSection, 0, 0, encodeMenuSection(18, Bytes{1, 0, 0, 0})},
        {FrameKind::MenuWrite, 0, 0, encodeMenuWrite(17, 7, Bytes(24, 1))},
        {FrameKind::MenuWriteAck, 0, 0, encodeMenuWriteAck({17, 7, 1})},
        {FrameKind::MenuInvalid, 0, 1, {}},
        {FrameKind::MenuTimer, 0, 0, {}},
    };
    Bytes stream;
    for (const auto& s : sent)
        stream = concat(stream, encodeFrame(s.kind, s.type, s.channel, s.payload));

    // Piece sizes cover a single feed, every byte alone, an odd size that splits headers at
    // shifting offsets, and 4096 bytes, which cuts through the Bulk payload.
    for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(piece);
        FrameParser parser;
        // Each feed must succeed, since a piece boundary alone never counts as an error.
        for (std::size_t at = 0; at < stream.size(); at += piece)
            ASSERT_EQ(parser.feed(std::span(stream).subspan(at, std::min(piece, stream.size() - at))),
                      WireError::None);
        const auto frames = drain(parser);
        ASSERT_EQ(frames.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(frames[i].header.kind, sent[i].kind) << i;
            EXPECT_EQ(frames[i].header.type, sent[i].type) << i;
            EXPECT_EQ(frames[i].header.channel, sent[i].channel) << i;
            EXPECT_EQ(frames[i].payload, sent[i].payload) << i;
        }
        // After the last byte, no partial frame may remain.
        EXPECT_FALSE(parser.midFrame());
    }
}

TEST(LinkFrameParser, PayloadFilledDirectly)
{
    FrameParser parser;
    // A header with length 6 and no payload bytes opens a 6-byte space to fill in place.
    ASSERT_EQ(parser.feed(header(3, 99, 0, 6)), WireError::None);
    auto space = parser.payloadSpace();
    ASSERT_EQ(space.size(), 6u);
    for (std::size_t i = 0; i < 4; ++i)
        space[i] = static_cast<std::uint8_t>(i + 1);
    // Committing 4 bytes leaves 2 and does not finish the frame yet.
    parser.commitPayload(4);
    EXPECT_EQ(parser.readyFrames(), 0u);
    space = parser.payloadSpace();
    ASSERT_EQ(space.size(), 2u);
    space[0] = 5;
    space[1] = 6;
    // The second payloadSpace call returns a new span covering only the remaining bytes, starting
    // where the commit ended.
    parser.commitPayload(100);   // clamped to what is left
    const auto frames = drain(parser);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(parser.payloadSpace().empty());
}

TEST(LinkFrameParser, MaximumPayloadIsAcceptedAndSmallerLimitIsEnforced)
{
    FrameParser full;
    // A length equal to kMaxPayload is accepted by a default parser and opens a space of that full
    // size.
    EXPECT_EQ(full.feed(header(3, 83, 0, kMaxPayload)), WireError::None);
    EXPECT_EQ(full.payloadSpace().size(), kMaxPayload);

    // The constructor argument lowers the limit to 1024, so 1024 passes and 1025 is Oversize.
    FrameParser small(1024);
    EXPECT_EQ(small.feed(header(2, 1, 0, 1024)), WireError::None);
    // reset clears the error and any partial frame; a KeepAlive is then parsed normally.
    small.reset();
    EXPECT_EQ(small.feed(header(2, 1, 0, 1025)), WireError::Oversize);
    small.reset();
    EXPECT_EQ(small.error(), WireError::None);
    EXPECT_EQ(small.feed(encodeFrame(FrameKind::KeepAlive, 0, 0)), WireError::None);
    EXPECT_EQ(small.readyFrames(), 1u);
}

TEST(LinkFrameParser, AllocatorBuffersAreFullyOverwritten)
{
    FrameParser parser;
    std::size_t asked = 0;
    // The allocator returns 10 extra bytes of 0xCC, so the parser must size the buffer to the
    // frame and overwrite every byte it keeps.
    parser.setPayloadAllocator([&](std::size_t size) {
        asked = size;
        return Bytes(size + 10, 0xCC);   // stale bytes and a wrong size
    });
    const Bytes payload = {1, 2, 3, 4, 5};
    const Bytes stream = encodeFrame(FrameKind::Bulk, 83, 0, payload);
    // 18 bytes are the 16-byte header plus 2 payload bytes, so the allocator has been asked for 5
    // and 3 remain to fill.
    ASSERT_EQ(parser.feed(std::span(stream).first(18)), WireError::None);
    EXPECT_EQ(asked, 5u);
    EXPECT_EQ(parser.payloadSpace().size(), 3u);
    ASSERT_EQ(parser.feed(std::span(stream).subspan(18)), WireError::None);
    const auto frames = drain(parser);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, payload);
}

// The byte examples of docs/link-protocol.md.
TEST(LinkFrameHeader, DocumentedExamples)
{
    // Encodings must match these fixed tables byte for byte, including field order and endianness.
    const Bytes init = {0x56, 0x52, 0x4C, 0x4B, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
                        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0xD0, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(encodeFrame(FrameKind::Init, 0, 0, encodeInit({1, 1048576, 2000})), init);

    const Bytes version = {0x56, 0x52, 0x4C, 0x4B, 0x01, 0x02, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x04, 0x00, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00};
    EXPECT_EQ(encodeFrame(FrameKind::Packet, 85, 0, Bytes{3, 2, 1, 0}), version);

    const Bytes keepAlive = {0x56, 0x52, 0x4C, 0x4B, 0x01, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(encodeFrame(FrameKind::KeepAlive, 0, 0), keepAlive);

    const Bytes ack = {0x56, 0x52, 0x4C, 0x4B, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,
                       0x11, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(encodeFrame(FrameKind::MenuWriteAck, 0, 0, encodeMenuWriteAck({17, 7, 1})), ack);

    const Bytes section = {0x56, 0x52, 0x4C, 0x4B, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x08, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(encodeFrame(FrameKind::MenuSection, 0, 0, encodeMenuSection(18, Bytes{1, 0, 0, 0})), section);
}

TEST(LinkFrameHeader, DirectionOfKinds)
{
    // Init and MenuWrite count as client kinds; Packet is neither a client nor a recorder kind,
    // and KeepAlive is not a recorder kind.
    EXPECT_TRUE(isClientKind(FrameKind::Init));
    EXPECT_TRUE(isClientKind(FrameKind::MenuWrite));
    EXPECT_FALSE(isClientKind(FrameKind::Packet));
    EXPECT_FALSE(isRecorderKind(FrameKind::Packet));
    EXPECT_FALSE(isRecorderKind(FrameKind::KeepAlive));
    for (auto kind : {FrameKind::TalkOpen, FrameKind::TalkClose, FrameKind::MenuSection, FrameKind::MenuWriteAck,
                      FrameKind::MenuInvalid, FrameKind::MenuTimer})
        EXPECT_TRUE(isRecorderKind(kind)) << static_cast<int>(kind);
}

TEST(LinkFramePayloads, RoundTripsAndRejectsWrongSizes)
{
    // decodeInit accepts exactly 16 bytes, so 15 and 17 fail.
    const auto init = decodeInit(encodeInit({1, 32768, 2000}));
    ASSERT_TRUE(init);
    EXPECT_EQ(init->receiveSize, 32768u);
    EXPECT_EQ(init->keepAliveMs, 2000u);
    EXPECT_FALSE(decodeInit(Bytes(15, 0)));
    EXPECT_FALSE(decodeInit(Bytes(17, 0)));

    const Bytes bytes = {1, 2, 3};
    const Bytes sectionPayload = encodeMenuSection(2, bytes);
    const auto section = decodeMenuSection(sectionPayload);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->section, 2u);
    EXPECT_EQ(Bytes(section->bytes.begin(), section->bytes.end()), bytes);
    // A menu section needs at least its 4-byte section number; 4 bytes alone decode to an empty
    // body.
    EXPECT_FALSE(decodeMenuSection(Bytes(3, 0)));
    const auto empty = decodeMenuSection(Bytes(4, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes.empty());

    const Bytes writePayload = encodeMenuWrite(13, 5, bytes);
    const auto write = decodeMenuWrite(writePayload);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->section, 13u);
    EXPECT_EQ(write->requestId, 5u);
    EXPECT_EQ(Bytes(write->bytes.begin(), write->bytes.end()), bytes);
    // A menu write needs at least 8 bytes for section and request id.
    EXPECT_FALSE(decodeMenuWrite(Bytes(7, 0)));

    const auto ack = decodeMenuWriteAck(encodeMenuWriteAck({19, 9, 0}));
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->section, 19u);
    EXPECT_EQ(ack->requestId, 9u);
    EXPECT_EQ(ack->result, 0u);
    // 13 bytes fail, so an ack must be exactly 12 bytes.
    EXPECT_FALSE(decodeMenuWriteAck(Bytes(13, 0)));
}

} // namespace
