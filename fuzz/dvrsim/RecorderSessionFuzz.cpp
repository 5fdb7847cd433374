// The simulator's side of one client connection: the input is what a client
// sends (bytes cut into frames by the link's parser, as the link server
// does), with time passing between pieces. Every frame the recorder sends
// must parse whole as one frame a recorder may send.
#include "fuzz/FuzzSupport.h"

#include "common/ByteWriter.h"
#include "dvrsim/NullMedia.h"
#include "dvrsim/PacketTypes.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/RecorderSession.h"
#include "wire/FrameParser.h"
#include "wire/FramePayloads.h"

#include <memory>
#include <vector>

namespace {

namespace wire = vordel::linkwire;
using namespace dvrsim;
using vordel::fuzz::check;
using vordel::fuzz::FuzzReader;
using vordel::fuzz::SeedBuilder;
using Bytes = std::vector<std::uint8_t>;

// A step's tag is the next byte modulo StepCount, so every byte value selects one of the three
// steps.
enum Step : std::uint8_t {
    Receive,    // blob16: bytes from the client
    Wait,       // u16 milliseconds, then the session's timers
    Reconnect,  // the connection ends; the next bytes are a new connection
    StepCount
};

// Parses every frame the recorder sends on its own, as a client would.
class CheckingLink final : public SessionLink {
public:
    // Each frame gets a fresh parser, so every sent buffer has to stand alone without bytes left
    // over from earlier sends.
    void sendFrame(Bytes frame) override
    {
        check(!closed, "nothing is sent after the link was closed");
        wire::FrameParser parser;
        check(parser.feed(frame) == wire::WireError::None, "a sent frame passes the header checks");
        wire::Frame parsed;
        // The buffer must be exactly one frame: one complete frame taken out, no partial frame
        // left over and no second frame queued.
        check(parser.next(parsed) && !parser.midFrame() && parser.readyFrames() == 0,
              "a sent buffer is exactly one frame");
        check(!wire::isClientKind(parsed.header.kind), "the recorder sends only frames a recorder may send");
    }
    // This only sets the flag. Harness reads it to stop delivering bytes and ticks, and sendFrame
    // uses it to catch output sent after closing.
    void closeLink() override { closed = true; }
    void setVideo(bool) override {}

    bool closed = false;
};

// One recorder lives for the whole input, while link, session and parser are replaced on each
// reconnect, so recorder state carries across connections.
struct Harness {
    Harness(std::uint8_t profile)
    {
        // Bit 0 gives 4 channels; otherwise bit 1 gives 8; otherwise 16. Bit 2 sets pal, bits 3
        // and up give recorderType 1 to 5, and bit 7 sets rejectApplies. For 0x81: 4 channels,
        // (0x81 >> 3) % 5 = 1, so type 2, and applies are rejected.
        options.channels = profile & 1 ? 4 : profile & 2 ? 8 : 16;
        options.pal = profile & 4;
        options.recorderType = static_cast<std::uint8_t>(1 + (profile >> 3) % 5);
        options.video = false;
        options.rejectApplies = profile & 0x80;
        options.recordedDays = 3;
        options.listChunkRecords = 7;
        // A fixed clock makes the recorder's time the same on every run, so an input replays the
        // same way.
        options.clockSource = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1212148800)); };
        std::string error;
        recorder = Recorder::create(options, media, error);
        check(recorder != nullptr, "the recorder starts without a state folder");
        open();
    }
    ~Harness() { close(); }

    void open()
    {
        link = std::make_unique<CheckingLink>();
        // The counter is incremented before use, so the first session gets 1 and each reconnect
        // gets the next number.
        session = std::make_unique<RecorderSession>(*recorder, *link, ++connection);
        // The reset drops any partial frame from the previous connection, so it cannot merge with
        // the new connection's bytes.
        parser.reset();
    }
    void close()
    {
        // onClosed runs before the session is destroyed; the destructor also goes through close.
        if (session)
            session->onClosed();
        session.reset();
    }

    // A frame may span several Receive steps, because the parser keeps partial bytes between calls
    // until open resets it.
    void receive(const Bytes& bytes)
    {
        if (link->closed)
            return;
        parser.feed(bytes);
        wire::Frame frame;
        // closed is checked before each frame, so a session that closes its link partway through a
        // buffer sees none of the frames that follow.
        while (!link->closed && parser.next(frame))
            session->onFrame(frame, now);
        if (parser.error() != wire::WireError::None)
            link->closed = true;  // the server drops a client that breaks the framing
    }

    SimulatorOptions options;
    NullMedia media;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<CheckingLink> link;
    std::unique_ptr<RecorderSession> session;
    wire::FrameParser parser;
    // now starts at the clock's epoch and moves forward only through Wait steps.
    RecorderSession::TimePoint now{};
    std::uint64_t connection = 0;
};

Bytes packet(std::uint16_t type, const Bytes& payload = {})
{
    return wire::encodeFrame(wire::FrameKind::Packet, type, 0, payload);
}

Bytes login(const std::string& user, const std::string& password, std::uint32_t kind)
{
    // The 272-byte payload holds the user at 0 and the password at 128, each in a 128-byte field,
    // and kind as a u32 at 260.
    return packet(ptype::kLogin, vordel::ByteWriter(272).text(0, user, 128).text(128, password, 128).u32(260, kind).take());
}

Bytes u32Packet(std::uint16_t type, std::uint32_t value)
{
    return packet(type, vordel::ByteWriter(4).u32(0, value).take());
}

// Encodes one Receive step: tag 0, then the bytes with a u16 length prefix, the same way the
// target's loop reads them back.
SeedBuilder& receive(SeedBuilder& seed, const Bytes& bytes)
{
    return seed.u8(Receive).blob16(bytes);
}

Bytes init()
{
    return wire::encodeFrame(wire::FrameKind::Init, 0, 0, wire::encodeInit({1, 1048576, 2000}));
}

} // namespace

namespace vordel::fuzz {

// Each seed starts with the profile byte that the target reads before its first step.
void writeSeeds(SeedSink& sink)
{
    SeedBuilder viewer;
    // Profile 0: 16 channels, recorderType 1, applies accepted.
    viewer.u8(0);
    receive(viewer, init());
    receive(viewer, login("admin", "1234", 4));
    receive(viewer, u32Packet(ptype::kIdentity, 1));
    receive(viewer, packet(ptype::kTimeZone));
    receive(viewer, u32Packet(ptype::kTimeZoneAck, 1));
    receive(viewer, packet(ptype::kRecordedRange));
    receive(viewer, packet(ptype::kList, ByteWriter(16).u32(4, 0).u8(9, 5).u16(10, 2008).take()));
    receive(viewer, packet(ptype::kList, ByteWriter(16).u32(4, 1).take()));
    receive(viewer, packet(ptype::kSearch, ByteWriter(16).u8(4, 20).u8(5, 5).u16(6, 2008).u8(11, 10).u8(12, 2).u8(13, 2).take()));
    receive(viewer, packet(ptype::kKey, ByteWriter(84).u32(0, 2).u8(4, 0x01).u8(5, 0x02).take()));
    receive(viewer, packet(ptype::kPtz, ByteWriter(16).u32(0, 0).u32(4, 3).u32(8, 1).u32(12, 5).take()));
    receive(viewer, packet(ptype::kStreamRead));
    receive(viewer, packet(ptype::kStreamWrite, ByteWriter(32).u32(0, 1).u32(8, 15).u32(20, 1).take()));
    receive(viewer, packet(ptype::kAudioSettings, ByteWriter(32).take()));
    // A Wait step (tag 1) moves the clock forward 2500 ms and runs the session's timers before the
    // stop request.
    viewer.u8(Wait).u16(2500);
    receive(viewer, u32Packet(ptype::kStop, 0));
    sink.add("viewer", viewer);

    SeedBuilder talk;
    // Profile 2: 8 channels, recorderType 1.
    talk.u8(2);
    receive(talk, init());
    receive(talk, login("user", "1111", 4));
    receive(talk, packet(ptype::kTalkRequest));
    receive(talk, u32Packet(ptype::kTalkJoin, 0x1234));
    receive(talk, u32Packet(ptype::kTalkControl, 1));
    talk.u8(Wait).u16(450);
    // The audio packet and its 800-byte bulk frame are joined into one Receive, so the session
    // gets both from a single buffer.
    Bytes audio = packet(ptype::kTalkAudio, ByteWriter(16).u32(0, 1).u32(4, 800).take());
    const Bytes bulk = wire::encodeFrame(wire::FrameKind::Bulk, ptype::kTalkAudio, 0, Bytes(800, 0x80));
    audio.insert(audio.end(), bulk.begin(), bulk.end());
    receive(talk, audio);
    receive(talk, u32Packet(ptype::kTalkControl, 2));
    receive(talk, u32Packet(ptype::kTalkLeave, 0x1234));
    receive(talk, packet(ptype::kTalkClose));
    // A reconnect followed by init starts a second session on the same recorder.
    talk.u8(Reconnect);
    receive(talk, init());
    sink.add("talk", talk);

    SeedBuilder setup;
    // Profile 0x81: 4 channels, recorderType 2, rejectApplies on, so the apply requests go to a
    // recorder that refuses them.
    setup.u8(0x81);
    receive(setup, init());
    receive(setup, login("ADMIN", "1234", 6));
    receive(setup, packet(ptype::kMenuInfo));
    receive(setup, wire::encodeFrame(wire::FrameKind::MenuWrite, 0, 0, wire::encodeMenuWrite(18, 1, Bytes{1, 0, 0, 0})));
    receive(setup, u32Packet(ptype::kApply, 18));
    receive(setup, wire::encodeFrame(wire::FrameKind::MenuWrite, 0, 0, wire::encodeMenuWrite(17, 2, Bytes(24, 1))));
    receive(setup, u32Packet(ptype::kApply, 9));
    receive(setup, packet(ptype::kClock, ByteWriter(28).u32(0, 1).take()));
    receive(setup, packet(ptype::kClock, ByteWriter(28).u32(0, 0).u32(4, 2008).u32(8, 5).u32(12, 14).take()));
    sink.add("setup", setup);
}

} // namespace vordel::fuzz

// The first byte is the profile and each later byte starts a step. An input that ends partway
// through a step reads zeros for the rest of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in({data, size});
    Harness harness(in.u8());
    while (!in.empty()) {
        switch (static_cast<Step>(in.u8() % StepCount)) {
        case Receive: harness.receive(in.blob16()); break;
        case Wait:
            // Time advances even while the link is closed, but the timers run only on an open
            // link.
            harness.now += std::chrono::milliseconds(in.u16());
            if (!harness.link->closed)
                harness.session->onTick(harness.now);
            break;
        case Reconnect:
            // close comes before open, so the old session receives onClosed before a new one
            // replaces it.
            harness.close();
            harness.open();
            break;
        case StepCount: break;
        }
    }
    return 0;
}
