// The viewer's packet and bulk handling: a session wired to the test fakes
// gets a sequence of link messages, button commands, watchdog time, timers
// and frame status blocks taken from the input. Checked after every step:
// nothing but the login goes out before login, the watchdog runs exactly
// while logged in, and bulk data reaches the media side whole (titles no
// more than the channel count allows).
#include "fuzz/FuzzSupport.h"
#include "tests/viewer/session/SessionFakes.h"

#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "platform/TestWindow.h"
#include "viewer/session/ViewerSession.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace {

using namespace viewer;
using namespace viewer::test;
using vordel::fuzz::check;
using vordel::fuzz::FuzzReader;
using vordel::fuzz::SeedBuilder;
namespace msg = vordel::msg;

// A step's first byte is taken modulo StepCount (14), so every byte selects a step. For example,
// 16 gives 2, which is ConnectResult.
enum Step : std::uint8_t {
    PacketStep,       // u8 channel, u16 type, blob16 payload
    BulkStep,         // u16 type, blob16 data
    ConnectResult,    // u8 value
    LinkClosed,
    TalkReady,
    TalkClosed,
    Click,            // u8 command 0-84
    PtzPress,         // u8 command, u8 down
    Silence,          // u16 milliseconds of watchdog time
    FireTimer,        // u8: 0 the reconnect pause, else the answer wait
    PlayState,        // u8 value
    MicData,          // blob16
    FrameStatus,      // 84 bytes through the display worker's path
    DisplayTime,      // 8 bytes of DvrTime converted with the received rules
    StepCount
};

// A packet step picks one of these four message ids with a byte modulo 4.
constexpr std::uint32_t kPacketMessages[] = {msg::LINK_PACKET, msg::LINK_PACKET_2, msg::LINK_PACKET_3,
                                             msg::LINK_PACKET_4};

// Refuses a second connect while connected, as the library does, and checks
// that nothing but the login goes out unless the session is logged in.
class CheckingLink final : public ViewerLink {
public:
    // A connect made while already connected returns false and leaves the state unchanged.
    bool connect(const _tagConnectSocketInfo&) override
    {
        if (m_connected)
            return false;
        m_connected = true;
        return true;
    }
    // The init packet and every send report success only while connected. After the LinkClosed
    // step calls disconnect, they all return false.
    bool sendInitPacket() override { return m_connected; }
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override
    {
        // The session pointer is null until the harness has built the session, so any send during
        // its construction passes only if it is the login.
        check(type == packet::Login || (session != nullptr && session->state() == SessionState::LoggedIn),
              "only the login is sent while not logged in");
        // A login payload of any other size fails the check.
        check(type != packet::Login || payload.size() == 272, "the login packet is 272 bytes");
        return m_connected;
    }
    bool sendStream(std::uint16_t, std::span<const std::uint8_t>) override { return m_connected; }
    void disconnect() override { m_connected = false; }

    // This is set by Harness right after the session is built.
    ViewerSession* session = nullptr;

private:
    bool m_connected = false;
};

struct Harness {
    Harness()
    {
        // These are the form fields the session reads for its address, port, user and password.
        ui.fields = {{ViewField::Address, u"192.0.2.7"},
                     {ViewField::Port, u"9000"},
                     {ViewField::User, u"admin"},
                     {ViewField::Password, u"1234"}};
        // Every fake is declared before session, so each one is built before the session and
        // destroyed after it.
        session = std::make_unique<ViewerSession>(
            ViewerSessionParts{window, ui, link, media, events, statusLine, Captions{}, ticker, neighbours});
        link.session = session.get();
        // Messages that pump or fireTimer deliver go to the session, and an unhandled message
        // yields 0.
        window.setHandler([this](const platform::Message& m) { return session->handleMessage(m).value_or(0); });
    }
    // The session is shut down while all the fakes it was given still exist.
    ~Harness() { session->shutdown(); }

    void packet(std::uint32_t messageId, std::uint16_t type, const std::vector<std::uint8_t>& payload)
    {
        // The payload lives in its own allocation, so a read past it is caught.
        auto data = std::make_unique<std::uint8_t[]>(payload.size());
        std::copy(payload.begin(), payload.end(), data.get());
        // The first field carries the payload length. WParam points at this stack value and LParam
        // at the copied payload, or is 0 when the payload is empty. Both are valid only during the
        // call.
        SocketMsgInfo info{static_cast<std::uint32_t>(payload.size()), 0, type, 0, 0};
        session->handleMessage(platform::Message{messageId, reinterpret_cast<platform::WParam>(&info),
                                                 payload.empty() ? 0 : reinterpret_cast<platform::LParam>(data.get()),
                                                 {}});
    }

    void bulk(std::uint16_t type, const std::vector<std::uint8_t>& bytes)
    {
        // The copy is made the same way as for packets, so a read past the bulk data is caught.
        auto data = std::make_unique<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data.get());
        SocketMsgInfo info{static_cast<std::uint32_t>(bytes.size()), 0, type, 0, 0};
        StreamDataInfo stream{bytes.empty() ? nullptr : data.get(), static_cast<std::uint32_t>(bytes.size()), 0};
        // The counts are taken before the message, so only what this message adds is checked.
        const std::size_t frames = media.frames.size();
        const std::size_t titles = media.titles.size();
        const std::size_t audio = media.audio.size();
        // The channel count is read before the message, so the bound uses the count in force when
        // the data arrived.
        const std::uint32_t channels = session->channelCount();
        session->handleMessage(platform::Message{msg::LINK_STREAM_DATA, reinterpret_cast<platform::WParam>(&info),
                                                 reinterpret_cast<platform::LParam>(&stream), {}});
        // Each title takes 32 bytes. With 8 channels, 256 bytes allow at most 8 new titles, and
        // 100 bytes allow at most 3.
        check(media.titles.size() - titles <= std::min<std::size_t>(channels, bytes.size() / 32),
              "no more camera titles than the channel count and the data hold");
        // Only the newest frame or audio block is compared, and it must equal the full bulk data.
        if (media.frames.size() > frames)
            check(media.frames.back() == bytes, "a video frame reaches the media side whole");
        if (media.audio.size() > audio)
            check(media.audio.back().first == bytes, "recorder audio reaches the sound player whole");
    }

    void checkState()
    {
        // Only the logged-in and disconnected states constrain the watchdog, and other states go
        // unchecked.
        const SessionState state = session->state();
        if (state == SessionState::LoggedIn)
            check(ticker.running(), "the watchdog runs while logged in");
        if (state == SessionState::Disconnected)
            check(!ticker.running(), "the watchdog is stopped once disconnected");
    }

    platform::TestWindow window;
    Journal journal;
    FakeUi ui{journal};
    CheckingLink link;
    FakeMedia media{journal};
    FakeEventStore events;
    StatusLine statusLine;
    ManualTicker ticker;
    FakeNeighbours neighbours;
    std::unique_ptr<ViewerSession> session;
};

void runStep(Harness& h, FuzzReader& in)
{
    switch (static_cast<Step>(in.u8() % StepCount)) {
    case PacketStep: {
        const std::uint32_t id = kPacketMessages[in.u8() % 4];
        const std::uint16_t type = in.u16();
        h.packet(id, type, in.blob16());
        break;
    }
    case BulkStep: {
        const std::uint16_t type = in.u16();
        h.bulk(type, in.blob16());
        break;
    }
    // The result byte travels in WParam.
    case ConnectResult: h.session->handleMessage({msg::LINK_CONNECT_RESULT, in.u8(), 0, {}}); break;
    case LinkClosed:
        // The link is marked down before the close is delivered, so any send made while handling
        // the close returns false.
        h.link.disconnect();
        h.session->handleMessage({msg::LINK_CLOSED, 0, 0, {}});
        break;
    case TalkReady: h.session->handleMessage({msg::LINK_TALK_READY, 0, 0, {}}); break;
    case TalkClosed: h.session->handleMessage({msg::LINK_TALK_CLOSED, 0, 0, {}}); break;
    // The byte modulo 85 maps onto button ids 20000 to 20084.
    case Click: h.session->handleMessage({msg::UM_BUTTON_CLICK, 20000u + in.u8() % 85, 0, {}}); break;
    case PtzPress: {
        const std::uint32_t id = 20000u + in.u8() % 85;
        // The command byte is read first, then the direction byte, whose low bit chooses down (1)
        // or up (0).
        h.session->handleMessage({in.u8() & 1 ? msg::UM_BUTTON_DOWN : msg::UM_BUTTON_UP, id, 0, {}});
        break;
    }
    // Watchdog time advances by 0 to 65535 ms per step.
    case Silence: h.ticker.advance(in.u16()); break;
    // A byte of 0 fires the reconnect timer, and any other value fires the answer timer.
    case FireTimer: h.window.fireTimer(in.u8() == 0 ? kReconnectTimerId : kAnswerTimerId); break;
    case PlayState: h.session->handleMessage({msg::UM_PLAY_STATE, in.u8(), 0, {}}); break;
    case MicData: {
        const auto bytes = in.blob16();
        // An empty blob is skipped. Otherwise WParam carries the length and LParam points into the
        // vector, which outlives the call.
        if (!bytes.empty())
            h.session->handleMessage({msg::UM_MIC_DATA, bytes.size(), reinterpret_cast<platform::LParam>(bytes.data()), {}});
        break;
    }
    case FrameStatus:
        if (const auto status = FrameStatusBlock::decode(in.bytes(FrameStatusBlock::kSize)))
            h.session->applyFrameStatus(*status, std::stop_token{});
        break;
    case DisplayTime:
        if (const auto time = vordel::DvrTime::decode(in.bytes(8)))
            h.session->toDisplayTime(*time);
        break;
    case StepCount: break;
    }
}

std::vector<std::uint8_t> loginReply(std::uint32_t code, std::uint8_t channels, std::uint32_t rights)
{
    // The first argument is the reply code. The channel count goes at byte 7 and the rights at
    // offset 28.
    return vordel::ByteWriter(32).u32(0, code).u8(4, 1).u8(7, channels).u32(24, 0x1234).u32(28, rights).take();
}

SeedBuilder& packetStep(SeedBuilder& seed, std::uint16_t type, const std::vector<std::uint8_t>& payload)
{
    // A channel byte of 0 sends the packet as LINK_PACKET.
    return seed.u8(PacketStep).u8(0).u16(type).blob16(payload);
}

SeedBuilder& bulkStep(SeedBuilder& seed, std::uint16_t type, const std::vector<std::uint8_t>& data)
{
    return seed.u8(BulkStep).u16(type).blob16(data);
}

// Connect, link up, version, login reply.
SeedBuilder loggedIn(std::uint8_t channels = 16, std::uint32_t rights = 6)
{
    SeedBuilder seed;
    // Click 0 presses button 20000, and ConnectResult 1 follows. The version and login reply then
    // come in that order.
    seed.u8(Click).u8(0).u8(ConnectResult).u8(1);
    packetStep(seed, packet::Version, vordel::ByteWriter(4).u32(0, 0x0102).take());
    packetStep(seed, packet::Login, loginReply(1, channels, rights));
    return seed;
}

} // namespace

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    sink.add("login", loggedIn());
    // These codes differ from the 1 that loggedIn sends, so each seed drives a different login
    // reply.
    for (std::uint32_t code : {2u, 5u, 7u}) {
        SeedBuilder refused;
        refused.u8(Click).u8(0).u8(ConnectResult).u8(1);
        packetStep(refused, packet::Version, ByteWriter(4).u32(0, 1).take());
        packetStep(refused, packet::Login, loginReply(code, 16, 6));
        sink.add("refused-" + std::to_string(code), refused);
    }

    // With 8 channels, the eight 32-byte title records reach the title bound exactly.
    SeedBuilder live = loggedIn(8);
    packetStep(live, packet::Identity, ByteWriter(4).u32(0, 1).take());
    packetStep(live, packet::TimeZone,
               ByteWriter(24).u32(0, 1).u8(8, 3).u8(9, 1).u8(10, 2).u8(11, 11).u8(12, 1).u8(13, 2).u8(14, 1)
                   .u8(15, 60).i32(16, -300).u8(20, 2).u8(21, 0).u8(22, 1).u8(23, 0).take());
    std::vector<std::uint8_t> titles;
    for (std::uint32_t channel = 0; channel < 8; ++channel) {
        // Each record holds its channel at offset 0 and up to 28 bytes of text at offset 4.
        auto record = ByteWriter(32).u32(0, channel).text(4, "CAMERA " + std::to_string(channel + 1), 28).take();
        titles.insert(titles.end(), record.begin(), record.end());
    }
    bulkStep(live, packet::CameraTitles, titles);
    packetStep(live, packet::StreamInfo, ByteWriter(32).u32(4, 1).u32(16, 40000).u8(29, 30).take());
    // The first kSize bytes are reused for the FrameStatus step and the first 8 for DisplayTime,
    // so the u32 at offset 84 sits in the trailing 8 bytes.
    std::vector<std::uint8_t> frame = ByteWriter(viewer::FrameStatusBlock::kSize + 8)
                                          .u8(0, 14).u8(1, 5).u16(2, 2008).u8(8, 1).u8(11, 0x25)
                                          .u32(84, 0x01000000).take();
    bulkStep(live, packet::StreamInfo, frame);
    live.u8(FrameStatus).bytes(std::span(frame).first(viewer::FrameStatusBlock::kSize));
    live.u8(DisplayTime).bytes(std::span(frame).first(8));
    // 20001 ms of watchdog time passes, then the reconnect timer fires.
    live.u8(Silence).u16(20001).u8(FireTimer).u8(0);
    sink.add("live", live);

    SeedBuilder search = loggedIn();
    // Click 80 presses button 20080. Three List header and bulk pairs follow, carrying 64, 32 and
    // 32 bytes, which is two records and then one record and one record.
    search.u8(Click).u8(80);
    packetStep(search, packet::TimeRange,
               ByteWriter(32).u8(8, 1).u8(9, 5).u16(10, 2008).u8(16, 30).u8(17, 6).u16(18, 2008).take());
    packetStep(search, packet::List, ByteWriter(12).u32(0, 2).u32(4, 0).u32(8, 3).take());
    bulkStep(search, packet::List, std::vector<std::uint8_t>(64, 0x05));
    packetStep(search, packet::List, ByteWriter(12).u32(0, 1).u32(4, 0).u32(8, 3).take());
    bulkStep(search, packet::List, std::vector<std::uint8_t>(32, 0x06));
    packetStep(search, packet::List, ByteWriter(12).u32(0, 1).u32(4, 1).u32(8, 1).take());
    bulkStep(search, packet::List, std::vector<std::uint8_t>(32, 0x07));
    packetStep(search, packet::PlayFromTime, {});
    search.u8(PlayState).u8(2).u8(Click).u8(4);
    sink.add("search", search);

    SeedBuilder talk = loggedIn();
    // Click 76 presses button 20076, and the talk channel is then reported ready before the talk
    // packets arrive.
    talk.u8(Click).u8(76).u8(TalkReady);
    packetStep(talk, packet::TalkOpen, ByteWriter(4).u32(0, 1).take());
    packetStep(talk, packet::TalkAudio, ByteWriter(16).u32(0, 1).u32(4, 400).u32(8, 1000).take());
    bulkStep(talk, packet::TalkAudio, std::vector<std::uint8_t>(400, 0x80));
    talk.u8(MicData).blob16(std::vector<std::uint8_t>(800, 0x80));
    packetStep(talk, packet::TalkControl, ByteWriter(4).u32(0, 2).take());
    talk.u8(TalkClosed).u8(LinkClosed);
    sink.add("talk", talk);

    SeedBuilder setup = loggedIn(4, 4);
    // Clicks 16 and 84 are followed by a press on command 44 with a down byte of 1.
    setup.u8(Click).u8(16).u8(Click).u8(84).u8(PtzPress).u8(44).u8(1);
    bulkStep(setup, 83, std::vector<std::uint8_t>(90, 0));
    packetStep(setup, packet::StreamSettingsRead, ByteWriter(32).u32(0, 2).u32(8, 15).u32(20, 1).take());
    packetStep(setup, packet::TwoWayAudioSettings, ByteWriter(20).u32(0, 1).u32(8, 1).u32(12, 1).u32(16, 2).take());
    packetStep(setup, packet::StreamSettingsWrite, {});
    sink.add("setup-ptz", setup);

    SeedBuilder silent;
    // The connection succeeds but no packet arrives, and then the answer timer fires.
    silent.u8(Click).u8(0).u8(ConnectResult).u8(1).u8(FireTimer).u8(1);
    sink.add("no-answer", silent);
}

} // namespace vordel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input gets a fresh harness, so no session state carries from one input to the next.
    Harness harness;
    FuzzReader in({data, size});
    while (!in.empty()) {
        runStep(harness, in);
        // The pump delivers queued window messages before the state check, so the check sees their
        // effects.
        harness.window.pump();
        harness.checkState();
    }
    return 0;
}
