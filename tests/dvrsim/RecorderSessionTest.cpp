/*
 * Drives RecorderSession end to end through a FakeLink that parses every byte the session sends
 * back into frames, so each test feeds frames in with onFrame or onTick and checks the frames it
 * takes out. The DvrsimSession fixture builds one Recorder from SimulatorOptions and a NullMedia
 * lazily, on the first greeted, loggedIn or makeRecorder call, so a test that changes m_options
 * must do so before that call. A session must see an Init frame before any packet; greeted sends
 * it, and loggedIn then logs in and discards the replies. Sessions made by one test share that
 * Recorder's session places, talk channel, menu, clock and stats counters, which the tests read
 * back through the Recorder and the NullMedia.
 */
#include "common/ByteWriter.h"
#include "dvrsim/CalendarMath.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/NullMedia.h"
#include "dvrsim/PacketTypes.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/RecorderSession.h"
#include "wire/FrameParser.h"
#include "wire/FramePayloads.h"

#include <gtest/gtest.h>

namespace dvrsim {
namespace {

namespace wire = vordel::linkwire;
using wire::FrameKind;
using Bytes = std::vector<std::uint8_t>;

// Collects what a session sends, frame by frame.
class FakeLink final : public SessionLink {
public:
    // Feeds the raw bytes to the parser and drains every complete frame; a frame split across
    // calls stays in the parser until its remaining bytes arrive. ASSERT_EQ only returns from this
    // method, so a parse error fails the test but the session keeps running.
    void sendFrame(Bytes frame) override
    {
        ASSERT_EQ(m_parser.feed(frame), wire::WireError::None);
        wire::Frame parsed;
        while (m_parser.next(parsed))
            frames.push_back(parsed);
    }
    void closeLink() override { closed = true; }
    void setVideo(bool on) override { video = on; }

    // Takes every frame received so far.
    std::vector<wire::Frame> take() { return std::exchange(frames, {}); }

    // Filled by sendFrame in arrival order and emptied by take, so each check sees only frames
    // sent since the previous take.
    std::vector<wire::Frame> frames;
    // Set by closeLink; the tests expect it after a protocol error.
    bool closed = false;
    // Last value the session passed to setVideo; a viewer login turns it on, while a setup login
    // leaves it off.
    bool video = false;

private:
    wire::FrameParser m_parser;
};

// Builds a DvrTime with hour, minute and second defaulting to zero; each value is cast without
// range checks, so at(2008, 2, 30) yields an impossible date, which the search and clock tests
// rely on.
vordel::DvrTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint8_t>(mo);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::uint8_t>(h);
    t.minute = static_cast<std::uint8_t>(mi);
    t.second = static_cast<std::uint8_t>(s);
    return t;
}

// Lays out a 272-byte login packet: user name in the 128 bytes at 0, password in the 128 bytes at
// 128 and the session kind as a u32 at 260; the tests use kind 4 for a viewer session and 6 for a
// setup session.
Bytes loginPayload(const std::string& user, const std::string& password, std::uint32_t kind)
{
    vordel::ByteWriter out(272);
    out.text(0, user, 128).text(128, password, 128).u32(260, kind);
    return out.take();
}

Bytes u32Payload(std::uint32_t value)
{
    return vordel::ByteWriter(4).u32(0, value).buffer();
}

// Wraps a payload in a Packet frame whose header length field equals the payload size; the third
// header field is left 0.
wire::Frame packetFrame(std::uint16_t type, Bytes payload = {})
{
    return wire::Frame{{FrameKind::Packet, type, 0, static_cast<std::uint32_t>(payload.size())}, std::move(payload)};
}

class DvrsimSession : public ::testing::Test {
protected:
    // Four PAL channels, a fixed recorded range and a clock pinned to one instant make every reply
    // predictable; zoneMinutes -300 with the given DST rule is what the time zone reply is checked
    // against.
    void SetUp() override
    {
        m_options.channels = 4;
        m_options.pal = true;
        m_options.recorderType = 3;
        m_options.version = 0x0102;
        m_options.recordedFirst = at(2008, 5, 1);
        m_options.recordedLast = at(2008, 6, 10, 12);
        m_options.clockSource = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1212148800)); };
        m_options.zoneMinutes = -300;
        m_options.dstRule = DstRule::parse("M3.2.0/2,M11.1.0/2");
    }

    void makeRecorder()
    {
        std::string error;
        // create reports failure by returning null and filling error, which the assertion prints.
        m_recorder = Recorder::create(m_options, m_media, error);
        ASSERT_TRUE(m_recorder) << error;
    }

    // A session past the greeting.
    std::unique_ptr<RecorderSession> greeted(FakeLink& link, std::uint64_t id = 1)
    {
        // Creating the recorder here rather than in SetUp lets a test adjust m_options first, as
        // the maxSessions and listChunkRecords tests do.
        if (!m_recorder)
            makeRecorder();
        auto session = std::make_unique<RecorderSession>(*m_recorder, link, id);
        // An Init frame with a 16-byte payload is the greeting; the session answers with one
        // Version packet, left in the link for the caller to check or take.
        session->onFrame({{FrameKind::Init, 0, 0, 16}, wire::encodeInit({1, 1048576, 2000})}, m_now);
        return session;
    }

    std::unique_ptr<RecorderSession> loggedIn(FakeLink& link, const std::string& user, const std::string& password,
                                              std::uint32_t kind, std::uint64_t id = 1)
    {
        auto session = greeted(link, id);
        session->onFrame(packetFrame(ptype::kLogin, loginPayload(user, password, kind)), m_now);
        // Drops the Version and login replies so the test sees only what its own packets cause.
        link.take();
        return session;
    }

    // Returns the first Packet frame of the given type, or null; the pointer points into frames
    // and is valid only while that vector lives.
    static const wire::Frame* findPacket(const std::vector<wire::Frame>& frames, std::uint16_t type)
    {
        for (const auto& f : frames)
            if (f.header.kind == FrameKind::Packet && f.header.type == type)
                return &f;
        return nullptr;
    }

    SimulatorOptions m_options;
    NullMedia m_media;
    std::unique_ptr<Recorder> m_recorder;
    // Value-initialized time point; talk pacing is measured as offsets from it.
    RecorderSession::TimePoint m_now{};
};

TEST_F(DvrsimSession, GreetingComesOnlyAfterInit)
{
    makeRecorder();
    FakeLink early;
    // Built directly, without greeted, so no Init has been sent yet.
    RecorderSession session(*m_recorder, early, 1);
    // A keep-alive before the greeting is tolerated and leaves the link open.
    session.onFrame({{FrameKind::KeepAlive, 0, 0, 0}, {}}, m_now);
    EXPECT_FALSE(early.closed);
    // Any packet before Init is a protocol error: the link is closed and the recorder's counter
    // goes to 1.
    session.onFrame(packetFrame(ptype::kLogin, loginPayload("admin", "1234", 4)), m_now);
    EXPECT_TRUE(early.closed);
    EXPECT_EQ(m_recorder->stats().protocolErrors, 1u);

    FakeLink link;
    auto greetedSession = greeted(link);
    const auto frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.type, ptype::kVersion);
    // The Version payload carries the options' version as a u32 at offset 0.
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 0x0102u);
    greetedSession->onFrame({{FrameKind::Init, 0, 0, 16}, wire::encodeInit({})}, m_now);
    EXPECT_TRUE(link.closed);  // a second greeting breaks the protocol
}

TEST_F(DvrsimSession, ViewerLoginIdentityTitlesAndTimeZone)
{
    FakeLink link;
    auto session = greeted(link);
    link.take();
    // The admin password with kind 4 opens a viewer session.
    session->onFrame(packetFrame(ptype::kLogin, loginPayload("admin", "1234", 4)), m_now);
    auto frames = link.take();
    const auto* reply = findPacket(frames, ptype::kLogin);
    ASSERT_TRUE(reply);
    // The 32-byte login reply holds the result at 0, the recorder type, PAL flag and channel count
    // in bytes 4, 5 and 7, the client id at 24 and the rights mask at 28.
    ASSERT_EQ(reply->payload.size(), 32u);
    EXPECT_EQ(vordel::getU32(reply->payload.data()), 1u);
    EXPECT_EQ(reply->payload[4], 3);   // recorder type
    EXPECT_NE(reply->payload[5], 0);   // PAL
    EXPECT_EQ(reply->payload[7], 4);   // channels
    EXPECT_EQ(vordel::getU32(reply->payload.data() + 28), kRightLiveControl | kRightSearch);
    const std::uint32_t clientId = vordel::getU32(reply->payload.data() + 24);
    EXPECT_EQ(clientId, session->clientId());
    EXPECT_TRUE(link.video);

    session->onFrame(packetFrame(ptype::kIdentity, u32Payload(clientId + 1)), m_now);
    EXPECT_TRUE(link.take().empty());  // a wrong client id is not answered
    session->onFrame(packetFrame(ptype::kIdentity, u32Payload(clientId)), m_now);
    frames = link.take();
    // The correct id gets a result packet followed by a Bulk frame of camera titles, 32 bytes per
    // channel with the text at offset 4 of each entry, so channel 4's title starts at 3 * 32 + 4.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 1u);
    EXPECT_EQ(frames[1].header.kind, FrameKind::Bulk);
    EXPECT_EQ(frames[1].header.type, ptype::kCameraTitles);
    ASSERT_EQ(frames[1].payload.size(), 4u * 32u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames[1].payload.data() + 3 * 32 + 4)), "CAMERA 4");

    // The time zone request carries no payload; the bias is read back as a signed value at offset
    // 16.
    session->onFrame(packetFrame(ptype::kTimeZone), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(vordel::getU32(frames[0].payload.data() + 16)), -300);
    EXPECT_EQ(frames[0].payload[14], 1);
    EXPECT_EQ(frames[0].payload[8], 3);
}

TEST_F(DvrsimSession, RefusedLoginMayTryAgainAndHoldsNoPlace)
{
    // Set before greeted builds the recorder, so only one logged-in session may exist.
    m_options.maxSessions = 1;
    FakeLink link;
    auto session = greeted(link);
    link.take();
    session->onFrame(packetFrame(ptype::kLogin, loginPayload("admin", "0000", 4)), m_now);
    auto frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    // Result 2 answers a wrong password; the link stays open and video stays off, so the viewer
    // may retry on the same session.
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 2u);
    EXPECT_FALSE(link.closed);
    EXPECT_FALSE(link.video);
    session->onFrame(packetFrame(ptype::kLogin, loginPayload("admin", "1234", 4)), m_now);
    EXPECT_EQ(vordel::getU32(link.take()[0].payload.data()), 1u);

    FakeLink second;
    auto other = greeted(second, 2);
    second.take();
    other->onFrame(packetFrame(ptype::kLogin, loginPayload("admin", "1234", 4)), m_now);
    // The second session is refused while the first holds the only place, which also shows the
    // earlier refused login did not take one.
    EXPECT_EQ(vordel::getU32(second.take()[0].payload.data()), kLoginTooManyUsers);
    session->onClosed();  // the place is free again
    other->onFrame(packetFrame(ptype::kLogin, loginPayload("admin", "1234", 4)), m_now);
    EXPECT_EQ(vordel::getU32(second.take()[0].payload.data()), kLoginSuccess);
}

TEST_F(DvrsimSession, RightsDecideWhichViewerPacketsCount)
{
    FakeLink userLink;
    auto user = loggedIn(userLink, "user", "1111", 4);
    // An 84-byte key packet; the bytes at 4 and 5 form key code 0x0105, high byte first, as the
    // admin check below shows.
    Bytes key = vordel::ByteWriter(84).u32(0, 2).u8(4, 0x01).u8(5, 0x05).buffer();
    user->onFrame(packetFrame(ptype::kKey, key), m_now);
    // The user account lacks live control, so the key never reaches the media.
    EXPECT_TRUE(m_media.keys().empty());
    user->onFrame(packetFrame(ptype::kRecordedRange), m_now);
    EXPECT_TRUE(findPacket(userLink.take(), ptype::kRecordedRange));  // search is allowed
    // Only the refused key counts as unexpected; the allowed range request does not.
    EXPECT_EQ(m_recorder->stats().unexpectedPackets, 1u);

    FakeLink adminLink;
    auto admin = loggedIn(adminLink, "admin", "1234", 4, 2);
    admin->onFrame(packetFrame(ptype::kKey, key), m_now);
    EXPECT_EQ(m_media.keys(), std::vector<std::uint16_t>{0x0105});
}

TEST_F(DvrsimSession, RecordedRangeAndSearch)
{
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 4);
    session->onFrame(packetFrame(ptype::kRecordedRange), m_now);
    auto frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    // The range reply holds the first recorded time at offset 8 and the last at 16, each an 8-byte
    // encoded DvrTime.
    EXPECT_EQ(vordel::DvrTime::decode(std::span(frames[0].payload).subspan(8, 8)), at(2008, 5, 1));
    EXPECT_EQ(vordel::DvrTime::decode(std::span(frames[0].payload).subspan(16, 8)), at(2008, 6, 10, 12));

    // Builds a 16-byte search request with the wanted time encoded at offset 4 and bytes 12 and 13
    // set to 2.
    const auto search = [](const vordel::DvrTime& t) {
        vordel::ByteWriter out(16);
        t.encodeTo(out.data() + 4);
        return out.u8(12, 2).u8(13, 2).take();
    };
    session->onFrame(packetFrame(ptype::kSearch, search(at(2008, 5, 20, 8))), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.type, ptype::kSearch);
    // One second after the last recorded time and the impossible 30 February both fall outside
    // what can be searched, and neither gets a reply.
    session->onFrame(packetFrame(ptype::kSearch, search(at(2008, 6, 10, 12, 0, 1))), m_now);
    session->onFrame(packetFrame(ptype::kSearch, search(at(2008, 2, 30))), m_now);
    EXPECT_TRUE(link.take().empty());
}

TEST_F(DvrsimSession, EventListComesInAnnouncedChunks)
{
    // Caps each announced chunk at 100 records of 32 bytes; the May event list is larger, so it
    // must be split.
    m_options.listChunkRecords = 100;
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 4);
    // A list request has the mode at 4, the month byte at 9 and the year at 10; mode 0 asks for
    // one month's events.
    const auto request = [](std::uint32_t mode, std::uint8_t month, std::uint16_t year) {
        return vordel::ByteWriter(16).u32(4, mode).u8(9, month).u16(10, year).buffer();
    };
    session->onFrame(packetFrame(ptype::kList, request(0, 5, 2008)), m_now);
    auto frames = link.take();
    const Bytes expected = m_recorder->eventRecords(2008, 5);
    ASSERT_GT(expected.size(), 100u * 32u);
    Bytes received;
    std::uint32_t announced = 0;
    // Each Packet announces the record count of the Bulk that follows at 0, the mode at 4 and the
    // month's total at 8; announced carries the count to the next Bulk so its size can be checked,
    // and the Bulks joined must equal the recorder's own event list.
    for (const auto& f : frames) {
        if (f.header.kind == FrameKind::Packet) {
            ASSERT_EQ(f.header.type, ptype::kList);
            EXPECT_EQ(vordel::getU32(f.payload.data() + 4), 0u);
            EXPECT_EQ(vordel::getU32(f.payload.data() + 8), expected.size() / 32);
            EXPECT_LE(vordel::getU32(f.payload.data()), 100u);
            announced = vordel::getU32(f.payload.data());
        } else {
            ASSERT_EQ(f.header.kind, FrameKind::Bulk);
            EXPECT_EQ(f.payload.size(), announced * 32u);
            received.insert(received.end(), f.payload.begin(), f.payload.end());
        }
    }
    EXPECT_EQ(received, expected);

    session->onFrame(packetFrame(ptype::kList, request(0, 7, 2008)), m_now);  // nothing recorded in July
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    // An empty month still gets one Packet, with zero count and total and no Bulk after it.
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 0u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 8), 0u);

    // The record list comes whole: the viewer keeps only the last chunk it gets.
    session->onFrame(packetFrame(ptype::kList, request(1, 0, 0)), m_now);
    frames = link.take();
    // Mode 1 sends a single Packet and Bulk even though the record list exceeds the 100-record
    // chunk size.
    ASSERT_EQ(frames.size(), 2u);
    const std::size_t records = m_recorder->recordList().size() / 32;
    ASSERT_GT(records, 100u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), records);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 4), 1u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 8), records);
    EXPECT_EQ(frames[1].payload, m_recorder->recordList());
}

TEST_F(DvrsimSession, StreamAndAudioSettingsAreKept)
{
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 4);
    // A stream write has u32 fields at 0, 4, 8, 12 and 20; the field at 8 is the frame rate index
    // that streamSettings reports.
    const Bytes write = vordel::ByteWriter(32).u32(0, 1).u32(4, 14).u32(8, 3).u32(12, 1).u32(20, 3).buffer();
    session->onFrame(packetFrame(ptype::kStreamWrite, write), m_now);
    auto frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.type, ptype::kStreamWrite);
    EXPECT_TRUE(link.video);
    session->onFrame(packetFrame(ptype::kStreamRead), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 1u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 8), 3u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 20), 3u);
    // A frame rate index of 5 is refused without any reply and leaves the stored index at 3.
    const Bytes invalid = vordel::ByteWriter(32).u32(8, 5).buffer();
    session->onFrame(packetFrame(ptype::kStreamWrite, invalid), m_now);
    EXPECT_TRUE(link.take().empty());
    EXPECT_EQ(m_recorder->streamSettings().frameRateIndex, 3u);

    // The first u32 is 1 in both audio requests; the u32 at 4 is 1 for a write and 0 for a read,
    // and the reply echoes it as a u16 at 4, with the stored settings at 8, 12 and 16.
    const Bytes audioWrite = vordel::ByteWriter(32).u32(0, 1).u32(4, 1).u32(8, 0).u32(12, 1).u32(16, 2).buffer();
    session->onFrame(packetFrame(ptype::kAudioSettings, audioWrite), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 1u);
    EXPECT_EQ(vordel::getU16(frames[0].payload.data() + 4), 1);
    const Bytes audioRead = vordel::ByteWriter(32).u32(0, 1).buffer();
    session->onFrame(packetFrame(ptype::kAudioSettings, audioRead), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(vordel::getU16(frames[0].payload.data() + 4), 0);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 8), 0u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 12), 1u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 16), 2u);
    // Channel 4 is refused with result 0 and the stored channel stays 2.
    const Bytes badChannel = vordel::ByteWriter(32).u32(0, 1).u32(4, 1).u32(16, 4).buffer();
    session->onFrame(packetFrame(ptype::kAudioSettings, badChannel), m_now);
    EXPECT_EQ(vordel::getU32(link.take()[0].payload.data()), 0u);
    EXPECT_EQ(m_recorder->audioSettings().channel, 2u);
}

TEST_F(DvrsimSession, TalkExchangeCarriesAudioBothWays)
{
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 4);
    const std::uint32_t id = session->clientId();
    // The first session asks for the talk channel and gets a TalkOpen frame rather than a packet.
    session->onFrame(packetFrame(ptype::kTalkRequest), m_now);
    auto frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.kind, FrameKind::TalkOpen);

    FakeLink otherLink;
    auto other = loggedIn(otherLink, "admin", "1234", 4, 2);
    other->onFrame(packetFrame(ptype::kTalkRequest), m_now);
    frames = otherLink.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.type, ptype::kTalkJoin);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 0u);  // the channel is taken

    // Joining with its own client id returns 1, and control code 1 then starts outgoing audio,
    // which arms nextDue.
    session->onFrame(packetFrame(ptype::kTalkJoin, u32Payload(id)), m_now);
    EXPECT_EQ(vordel::getU32(link.take()[0].payload.data()), 1u);
    session->onFrame(packetFrame(ptype::kTalkControl, u32Payload(1)), m_now);
    ASSERT_TRUE(session->nextDue());
    // Each due tick sends a TalkAudio packet with the chunk size at offset 4, then a Bulk of
    // kTalkChunkBytes.
    session->onTick(m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].header.type, ptype::kTalkAudio);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 4), RecorderSession::kTalkChunkBytes);
    EXPECT_EQ(frames[1].header.kind, FrameKind::Bulk);
    EXPECT_EQ(frames[1].payload.size(), RecorderSession::kTalkChunkBytes);
    session->onTick(m_now + std::chrono::milliseconds(100));
    EXPECT_TRUE(link.take().empty());  // paced at 200 ms
    session->onTick(m_now + RecorderSession::kTalkInterval);
    EXPECT_EQ(link.take().size(), 2u);

    // Incoming audio follows the same pairing: a TalkAudio Packet announcing 400 bytes, then a
    // Bulk of that size, which reaches the media microphone.
    session->onFrame(packetFrame(ptype::kTalkAudio, vordel::ByteWriter(16).u32(0, 1).u32(4, 400).buffer()), m_now);
    session->onFrame({{FrameKind::Bulk, ptype::kTalkAudio, 0, 400}, Bytes(400, 0x80)}, m_now);
    EXPECT_EQ(m_media.microphoneBytes(), 400u);
    session->onFrame({{FrameKind::Bulk, ptype::kTalkAudio, 0, 400}, Bytes(400, 0x80)}, m_now);
    EXPECT_EQ(m_media.microphoneBytes(), 400u);  // bulk without its header is not audio

    // Control code 2, leave and close end the exchange; only the close produces a frame, and no
    // tick is due afterwards.
    session->onFrame(packetFrame(ptype::kTalkControl, u32Payload(2)), m_now);
    session->onFrame(packetFrame(ptype::kTalkLeave, u32Payload(id)), m_now);
    session->onFrame(packetFrame(ptype::kTalkClose), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.kind, FrameKind::TalkClose);
    EXPECT_FALSE(session->nextDue());
    session->onFrame(packetFrame(ptype::kTalkClose), m_now);  // the viewer's answer to the close
    EXPECT_TRUE(link.take().empty());

    // With the first session's talk closed the channel is free, so the other session now gets
    // TalkOpen.
    other->onFrame(packetFrame(ptype::kTalkRequest), m_now);
    EXPECT_EQ(otherLink.take()[0].header.kind, FrameKind::TalkOpen);
}

TEST_F(DvrsimSession, SetupReadsWritesAndAppliesMenuSections)
{
    FakeLink link;
    // Kind 6 opens a setup session, which leaves video off.
    auto session = loggedIn(link, "admin", "1234", 6);
    EXPECT_FALSE(link.video);
    // A menu info request gets every section in kSectionOrder, each as a MenuSection frame of its
    // layout size, then a result Packet.
    session->onFrame(packetFrame(ptype::kMenuInfo), m_now);
    auto frames = link.take();
    ASSERT_EQ(frames.size(), menu::kSectionOrder.size() + 1);
    for (std::size_t i = 0; i < menu::kSectionOrder.size(); ++i) {
        ASSERT_EQ(frames[i].header.kind, FrameKind::MenuSection);
        const auto section = wire::decodeMenuSection(frames[i].payload);
        ASSERT_TRUE(section);
        EXPECT_EQ(section->section, menu::kSectionOrder[i]);
        EXPECT_EQ(section->bytes.size(), *menu::sectionSize(section->section));
    }
    EXPECT_EQ(frames.back().header.type, ptype::kMenuInfo);
    EXPECT_EQ(vordel::getU32(frames.back().payload.data()), 1u);

    auto system = *m_recorder->menu().section(menu::kSystem);
    // Writes a section under a request id, then sends the apply code, returning the write ack
    // followed by the apply reply; these tests pair code 15 with the system section, 17 with date
    // and time, 18 with overwrite and 20 with channel setup.
    const auto writeAndApply = [&](std::uint32_t section, const Bytes& bytes, std::uint32_t code, std::uint32_t id) {
        session->onFrame({{FrameKind::MenuWrite, 0, 0, 0}, wire::encodeMenuWrite(section, id, bytes)}, m_now);
        session->onFrame(packetFrame(ptype::kApply, u32Payload(code)), m_now);
        return link.take();
    };
    system[18] = 0;  // sequence interval 0 is out of range
    frames = writeAndApply(menu::kSystem, system, 15, 1);
    ASSERT_EQ(frames.size(), 2u);
    const auto ack = wire::decodeMenuWriteAck(frames[0].payload);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->requestId, 1u);
    EXPECT_EQ(ack->result, 1u);  // stored for applying; the apply refuses it
    EXPECT_EQ(vordel::getU32(frames[1].payload.data()), 0u);
    // The refused apply leaves the stored sequence interval at its previous value, 3.
    EXPECT_EQ((*m_recorder->menu().section(menu::kSystem))[18], 3);

    system[18] = 9;
    frames = writeAndApply(menu::kSystem, system, 15, 2);
    EXPECT_EQ(vordel::getU32(frames[1].payload.data()), 1u);
    EXPECT_EQ((*m_recorder->menu().section(menu::kSystem))[18], 9);

    // A 127-byte payload does not match the section size, so the write ack reports 0.
    session->onFrame({{FrameKind::MenuWrite, 0, 0, 0}, wire::encodeMenuWrite(menu::kSystem, 3, Bytes(127, 1))}, m_now);
    EXPECT_EQ(wire::decodeMenuWriteAck(link.take()[0].payload)->result, 0u);
    session->onFrame(packetFrame(ptype::kApply, u32Payload(77)), m_now);
    EXPECT_EQ(vordel::getU32(link.take()[0].payload.data()), 0u);  // no such apply code

    auto dateTime = *m_recorder->menu().section(menu::kDateTime);
    // The date and time section holds the bias in minutes as a u32 at offset 1 and the zone index
    // at 5.
    vordel::putU32(dateTime.data() + 1, 540);
    dateTime[5] = 71;  // Seoul, no daylight saving
    frames = writeAndApply(menu::kDateTime, dateTime, 17, 4);
    EXPECT_EQ(vordel::getU32(frames[1].payload.data()), 1u);
    EXPECT_EQ(m_recorder->timeZone().zoneMinutes, 540);
    EXPECT_FALSE(m_recorder->timeZone().dstEnabled);
}

TEST_F(DvrsimSession, AppliedChannelTitlesReachTheMediaAndTheTitlesBulk)
{
    FakeLink setupLink;
    auto setup = loggedIn(setupLink, "admin", "1234", 6);
    // The media already holds the default titles once the recorder is built.
    EXPECT_EQ(m_media.cameraTitles(), (std::vector<std::string>{"CAMERA 1", "CAMERA 2", "CAMERA 3", "CAMERA 4"}));
    auto channels = *m_recorder->menu().section(menu::kChannelSetup);
    const char gate[] = "GATE";
    // Channel entries are kChannelEntrySize bytes each with the title at offset 2; sizeof gate
    // also copies the terminating zero, so the old title is cut short.
    std::copy(gate, gate + sizeof gate, channels.begin() + menu::kChannelEntrySize + 2);
    setup->onFrame({{FrameKind::MenuWrite, 0, 0, 0}, wire::encodeMenuWrite(menu::kChannelSetup, 1, channels)}, m_now);
    setup->onFrame(packetFrame(ptype::kApply, u32Payload(20)), m_now);
    EXPECT_EQ(vordel::getU32(setupLink.take().back().payload.data()), 1u);
    EXPECT_EQ(m_media.cameraTitles().at(1), "GATE");

    FakeLink viewerLink;
    // A viewer logged in afterwards gets the changed title in entry 1 of its titles Bulk, at 32 +
    // 4.
    auto viewer = loggedIn(viewerLink, "admin", "1234", 4, 2);
    viewer->onFrame(packetFrame(ptype::kIdentity, u32Payload(viewer->clientId())), m_now);
    const auto frames = viewerLink.take();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames[1].payload.data() + 32 + 4)), "GATE");
}

TEST_F(DvrsimSession, RejectAppliesSwitchRefusesValidWrites)
{
    // Set before the recorder is made: every apply is refused even when the write itself is
    // accepted.
    m_options.rejectApplies = true;
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 6);
    const auto overwrite = Bytes{0, 0, 0, 0};
    session->onFrame({{FrameKind::MenuWrite, 0, 0, 0}, wire::encodeMenuWrite(menu::kOverwrite, 1, overwrite)}, m_now);
    session->onFrame(packetFrame(ptype::kApply, u32Payload(18)), m_now);
    const auto frames = link.take();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(vordel::getU32(frames[1].payload.data()), 0u);
    // The overwrite section keeps its earlier contents rather than the written zeros.
    EXPECT_EQ(m_recorder->menu().section(menu::kOverwrite), (Bytes{1, 0, 0, 0}));
}

TEST_F(DvrsimSession, ClockIsReadAndSet)
{
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 6);
    // A clock packet with 1 in its first u32 is a read; the year sent with it is ignored and the
    // 28-byte reply carries year, month, day and hour at 0, 4, 8 and 12.
    const Bytes ask = vordel::ByteWriter(28).u32(0, 1).u32(4, 2020).buffer();
    session->onFrame(packetFrame(ptype::kClock, ask), m_now);
    auto frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].payload.size(), 28u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 2008u);  // 2008-05-30 12:00:00 from the test clock
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 4), 5u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 8), 30u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data() + 12), 12u);

    // First u32 0 sets the clock from year, month, day, hour, minute and second at offsets 4 to
    // 24; the reply echoes the year and the recorder clock adopts the time.
    const Bytes set = vordel::ByteWriter(28).u32(0, 0).u32(4, 2009).u32(8, 1).u32(12, 2).u32(16, 3).u32(20, 4).u32(24, 5).buffer();
    session->onFrame(packetFrame(ptype::kClock, set), m_now);
    frames = link.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(vordel::getU32(frames[0].payload.data()), 2009u);
    EXPECT_EQ(m_recorder->clock().now(), at(2009, 1, 2, 3, 4, 5));
    // 30 February fails the date check, so nothing is answered.
    const Bytes invalid = vordel::ByteWriter(28).u32(0, 0).u32(4, 2009).u32(8, 2).u32(12, 30).buffer();
    session->onFrame(packetFrame(ptype::kClock, invalid), m_now);
    EXPECT_TRUE(link.take().empty());
}

TEST_F(DvrsimSession, ViewerPacketsOnASetupSessionAndRecorderFramesAreRefused)
{
    FakeLink link;
    auto session = loggedIn(link, "admin", "1234", 6);
    // A setup session refuses viewer packets such as the recorded range: no reply, and the
    // unexpected counter rises.
    session->onFrame(packetFrame(ptype::kRecordedRange), m_now);
    EXPECT_TRUE(link.take().empty());
    EXPECT_EQ(m_recorder->stats().unexpectedPackets, 1u);
    // TalkOpen is a frame the recorder sends, so receiving one breaks the protocol and closes the
    // link.
    session->onFrame({{FrameKind::TalkOpen, 0, 0, 0}, {}}, m_now);
    EXPECT_TRUE(link.closed);
    EXPECT_EQ(m_recorder->stats().protocolErrors, 1u);
}

} // namespace
} // namespace dvrsim
