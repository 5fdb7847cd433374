/*
 * Tests the byte layouts of recorder packets: encoders must place fields at fixed offsets, and
 * decoders must read fields back from ByteWriter-built buffers and refuse payloads shorter than
 * their layout. Each decoder returns a value that tests as false when the payload is refused.
 */
#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "dvrsim/RecorderPackets.h"

#include <gtest/gtest.h>

namespace dvrsim {
namespace {

using vordel::ByteWriter;
using vordel::getU32;

TEST(DvrsimPackets, LoginReplyCarriesProfileOnlyOnSuccess)
{
    // Code 1 is success; the four profile bytes follow the code at offsets 4 to 7, and the last
    // two values become u32 words at 24 and 28.
    packets::LoginReply reply{1, 3, 1, 1, 8, 0x1234, 6};
    const auto ok = packets::encodeLoginReply(reply);
    ASSERT_EQ(ok.size(), 32u);
    EXPECT_EQ(getU32(ok.data()), 1u);
    EXPECT_EQ(ok[4], 3);
    EXPECT_EQ(ok[5], 1);
    EXPECT_EQ(ok[6], 1);
    EXPECT_EQ(ok[7], 8);
    EXPECT_EQ(getU32(ok.data() + 24), 0x1234u);
    EXPECT_EQ(getU32(ok.data() + 28), 6u);

    // With any other code, here 2, every byte after the code is zero even though the profile
    // fields are still set.
    reply.code = 2;
    const auto refused = packets::encodeLoginReply(reply);
    EXPECT_EQ(getU32(refused.data()), 2u);
    for (std::size_t i = 4; i < 32; ++i)
        EXPECT_EQ(refused[i], 0) << i;
}

TEST(DvrsimPackets, LoginRequestNeedsTheKindWord)
{
    ByteWriter full(272);
    // The vendor word sits at 256 and the kind word at 260, inside a 272-byte payload.
    full.text(0, "admin", 128).text(128, "1234", 128).u32(256, 77).u32(260, 6);
    const auto request = packets::decodeLoginRequest(full.buffer());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->user, "admin");
    EXPECT_EQ(request->password, "1234");
    EXPECT_EQ(request->vendor, 77u);
    EXPECT_EQ(request->kind, 6u);

    // 263 bytes end one byte short of the kind word, which needs bytes 260 to 263, so the request
    // is refused.
    std::vector<std::uint8_t> shortPayload(full.buffer().begin(), full.buffer().begin() + 263);
    EXPECT_FALSE(packets::decodeLoginRequest(shortPayload));
    // A user name without a terminator is cut at its field.
    std::vector<std::uint8_t> unterminated(272, 'A');
    const auto cut = packets::decodeLoginRequest(unterminated);
    ASSERT_TRUE(cut);
    // Without a terminator the name takes the whole 128-byte field.
    EXPECT_EQ(cut->user.size(), 128u);
}

TEST(DvrsimPackets, RequestDecodersRejectShortPayloads)
{
    // Each size is one byte below what its decoder needs: 16 for list, search, PTZ and audio
    // header requests, 84 for a key packet, 32 for stream settings and audio requests, 28 for a
    // clock request and 4 for a lone u32.
    const std::vector<std::uint8_t> fifteen(15, 0);
    EXPECT_FALSE(packets::decodeListRequest(fifteen));
    EXPECT_FALSE(packets::decodeSearchRequest(fifteen));
    EXPECT_FALSE(packets::decodePtzRequest(fifteen));
    EXPECT_FALSE(packets::decodeKeyPacket(std::vector<std::uint8_t>(83, 0)));
    EXPECT_FALSE(packets::decodeStreamSettings(std::vector<std::uint8_t>(31, 0)));
    EXPECT_FALSE(packets::decodeAudioRequest(std::vector<std::uint8_t>(31, 0)));
    EXPECT_FALSE(packets::decodeClockRequest(std::vector<std::uint8_t>(27, 0)));
    EXPECT_FALSE(packets::decodeAudioHeaderCount(fifteen));
    EXPECT_FALSE(packets::decodeU32(std::vector<std::uint8_t>(3, 0)));
}

TEST(DvrsimPackets, RequestDecodersReadTheirFields)
{
    ByteWriter list(16);
    // The mode word sits at 4, the month byte at 9 and the year as a u16 at 10.
    list.u32(4, 0).u8(9, 5).u16(10, 2008);
    const auto listRequest = packets::decodeListRequest(list.buffer());
    ASSERT_TRUE(listRequest);
    EXPECT_EQ(listRequest->mode, 0u);
    EXPECT_EQ(listRequest->month, 5);
    EXPECT_EQ(listRequest->year, 2008);

    ByteWriter key(84);
    // Word 2 marks a key packet, and bytes 4 and 5 join with byte 4 as the high byte, giving
    // 0x0305; with word 1 the packet is refused.
    key.u32(0, 2).u8(4, 0x03).u8(5, 0x05);
    EXPECT_EQ(packets::decodeKeyPacket(key.buffer()), 0x0305);
    key.u32(0, 1);
    EXPECT_FALSE(packets::decodeKeyPacket(key.buffer()));

    ByteWriter search(16);
    // In a search request the day is byte 4, the year a u16 at 6 and the hour byte 11.
    search.u8(4, 12).u8(5, 5).u16(6, 2008).u8(9, 30).u8(10, 45).u8(11, 23).u8(12, 2).u8(13, 2);
    const auto time = packets::decodeSearchRequest(search.buffer());
    ASSERT_TRUE(time);
    EXPECT_EQ(time->day, 12);
    EXPECT_EQ(time->year, 2008);
    EXPECT_EQ(time->hour, 23);

    ByteWriter audioWrite(32);
    audioWrite.u32(0, 1).u32(4, 1).u32(8, 1).u32(12, 0).u32(16, 2);
    const auto audio = packets::decodeAudioRequest(audioWrite.buffer());
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->write);
    // The settings come from the words at 8, 12 and 16.
    EXPECT_EQ(audio->settings, (packets::AudioSettings{1, 0, 2}));

    ByteWriter clock(28);
    // After the mode word come year, month, day, hour, minute and second, each as its own u32.
    clock.u32(0, 0).u32(4, 2009).u32(8, 6).u32(12, 30).u32(16, 23).u32(20, 59).u32(24, 58);
    const auto set = packets::decodeClockRequest(clock.buffer());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->mode, 0u);
    EXPECT_EQ(set->time.year, 2009);
    EXPECT_EQ(set->time.second, 58);
    clock.u32(12, 300);
    // A day of 300 is refused even though the payload is long enough.
    EXPECT_FALSE(packets::decodeClockRequest(clock.buffer()));
}

TEST(DvrsimPackets, RepliesPutFieldsAtFixedOffsets)
{
    const packets::StreamSettings stream{2, 14, 4, 1, 0};
    const auto streamBytes = packets::encodeStreamSettings(stream);
    EXPECT_EQ(getU32(streamBytes.data()), 2u);
    EXPECT_EQ(getU32(streamBytes.data() + 8), 4u);
    EXPECT_EQ(getU32(streamBytes.data() + 20), 0u);
    // The stream settings encoder and decoder round-trip the same values.
    EXPECT_EQ(packets::decodeStreamSettings(streamBytes), stream);

    const auto audio = packets::encodeAudioReply(1, false, {1, 1, 3});
    EXPECT_EQ(getU32(audio.data()), 1u);
    EXPECT_EQ(vordel::getU16(audio.data() + 4), 0);
    EXPECT_EQ(getU32(audio.data() + 16), 3u);

    // The flag becomes the word at 4, the size the word at 16, and the rate byte 29.
    const auto info = packets::encodeStreamInfo(true, 123456, 25);
    EXPECT_EQ(getU32(info.data() + 4), 1u);
    EXPECT_EQ(getU32(info.data() + 16), 123456u);
    EXPECT_EQ(info[29], 25);

    vordel::DvrTime first;
    first.year = 2008;
    first.month = 1;
    first.day = 2;
    vordel::DvrTime last = first;
    last.day = 3;
    // The first time starts at byte 8 and the last at byte 16; in each the day is the first byte
    // and the year a u16 two bytes in.
    const auto range = packets::encodeRecordedRange(first, last);
    EXPECT_EQ(vordel::getU16(range.data() + 10), 2008);
    EXPECT_EQ(range[8], 2);
    EXPECT_EQ(range[16], 3);

    // Two titles take 64 bytes, one 32-byte entry each; an entry starts with a u32 index, 1 for
    // the second entry, and its text follows four bytes in.
    const auto titles = packets::encodeCameraTitles({"GATE", std::string(40, 'X')});
    ASSERT_EQ(titles.size(), 64u);
    EXPECT_EQ(getU32(titles.data() + 32), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(titles.data() + 4)), "GATE");
    EXPECT_EQ(titles[63], 0);  // a long title is cut so that its terminator fits

    // The clock reply stores the year as a u32 at 0 and the day as a u32 at 8.
    const auto clock = packets::encodeClockReply(last);
    EXPECT_EQ(getU32(clock.data()), 2008u);
    EXPECT_EQ(getU32(clock.data() + 8), 3u);
}

} // namespace
} // namespace dvrsim
