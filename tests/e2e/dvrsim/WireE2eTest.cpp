// The simulator over real loopback sockets, driven by a bare framing client.
#include "RawLinkClient.h"

#include "common/ByteWriter.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/Simulator.h"
#include "wire/FramePayloads.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using dvrsim::Simulator;
using dvrsim::SimulatorOptions;
using dvrsimtest::RawLinkClient;
using FrameKind = vordel::linkwire::FrameKind;
using Bytes = std::vector<std::uint8_t>;
namespace wire = vordel::linkwire;

// Port 0 leaves the choice of a free port to the system, and startSimulator reads the real one
// back; with video off only control frames and keep-alives flow, and the eight channels are what
// the handshake test checks against reply byte 7 and the 8 × 32 title bytes.
SimulatorOptions quietOptions()
{
    SimulatorOptions options;
    options.port = 0;
    options.video = false;
    options.channels = 8;
    return options;
}

class DvrsimWire : public ::testing::Test {
protected:
    // Fails the test with the simulator's lastError() text if start() fails, and requires a
    // non-zero bound port before any client connects.
    void startSimulator(SimulatorOptions options)
    {
        m_simulator = std::make_unique<Simulator>(std::move(options));
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();
        ASSERT_NE(m_simulator->port(), 0);
    }
    // Opens a new raw connection to wherever the running simulator is bound; 0 keeps the default
    // receive buffer, while the slow-viewer test passes 4096 so that its buffers fill quickly.
    std::unique_ptr<RawLinkClient> client(int receiveBuffer = 0)
    {
        return std::make_unique<RawLinkClient>(m_simulator->options().bindAddress, m_simulator->port(), receiveBuffer);
    }

    // DvrsimWireState::TearDown resets this before deleting the state directory, so the simulator
    // is shut down first.
    std::unique_ptr<Simulator> m_simulator;
};

TEST_F(DvrsimWire, ViewerHandshakeOverTcp)
{
    auto options = quietOptions();
    // A distinctive version value, so greet() can be checked to return exactly the configured
    // number.
    options.version = 0x0A0B0C0D;
    startSimulator(options);
    auto viewer = client();
    ASSERT_TRUE(viewer->connected());
    EXPECT_EQ(viewer->greet(), 0x0A0B0C0Du);
    ASSERT_TRUE(viewer->sendPacket(1, dvrsimtest::loginPayload("admin", "1234", 4)));
    const auto reply = viewer->waitFor(FrameKind::Packet, 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(vordel::getU32(reply->payload.data()), 1u);
    // Byte 7 of the login reply carries the channel count, 8 from quietOptions.
    EXPECT_EQ(reply->payload[7], 8);
    // The u32 at offset 24 of the login reply is echoed back in the first four bytes of a 32-byte
    // packet 81, whose reply must start with 1.
    const std::uint32_t id = vordel::getU32(reply->payload.data() + 24);
    ASSERT_TRUE(viewer->sendPacket(81, vordel::ByteWriter(32).u32(0, id).buffer()));
    const auto identity = viewer->waitFor(FrameKind::Packet, 81);
    ASSERT_TRUE(identity);
    EXPECT_EQ(vordel::getU32(identity->payload.data()), 1u);
    // After the identity reply the client sends nothing more and waits for bulk 134, whose size is
    // 8 channels × 32 = 256 bytes.
    const auto titles = viewer->waitFor(FrameKind::Bulk, 134);
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->payload.size(), 8u * 32u);
    ASSERT_TRUE(viewer->sendPacket(135));
    EXPECT_TRUE(viewer->waitFor(FrameKind::Packet, 135));
}

TEST_F(DvrsimWire, IdleLinkGetsKeepAlives)
{
    startSimulator(quietOptions());
    auto viewer = client();
    ASSERT_TRUE(viewer->greet());
    // The elapsed-time check bounds the wait independently of waitFor's own 4 s limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(viewer->waitFor(FrameKind::KeepAlive, 0, 4s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

// Three clients each break the protocol differently: bytes that are no frame, a header announcing
// one byte over kMaxPayload, and a MenuSection frame sent from the client side; each must be
// closed alone, while the client opened first can still log in afterwards.
TEST_F(DvrsimWire, BrokenFramesCloseOnlyTheirConnection)
{
    startSimulator(quietOptions());
    auto good = client();
    ASSERT_TRUE(good->greet());

    auto garbage = client();
    // These 64 bytes of 0x5A go out before any greeting, so the first header the simulator parses
    // is already invalid.
    const Bytes noise(64, 0x5A);
    ASSERT_TRUE(garbage->sendRaw(noise));
    EXPECT_TRUE(garbage->waitForClose(3s));

    auto oversize = client();
    ASSERT_TRUE(oversize->greet());
    auto header = wire::encodeHeader({FrameKind::Packet, 1, 0, 0});
    // Offset 12 of the encoded header holds the payload length; it now claims kMaxPayload + 1
    // bytes, and no payload bytes follow.
    vordel::putU32(header.data() + 12, wire::kMaxPayload + 1);
    ASSERT_TRUE(oversize->sendRaw(header));
    EXPECT_TRUE(oversize->waitForClose(3s));  // closed without waiting for 4 MiB

    auto recorderOnly = client();
    ASSERT_TRUE(recorderOnly->greet());
    ASSERT_TRUE(recorderOnly->send(FrameKind::MenuSection, 0, vordel::ByteWriter(8).u32(0, 2).buffer()));
    EXPECT_TRUE(recorderOnly->waitForClose(3s));

    // At least one protocol error per broken client.
    EXPECT_GE(m_simulator->stats().protocolErrors, 3u);
    ASSERT_TRUE(good->sendPacket(1, dvrsimtest::loginPayload("user", "1111", 4)));
    const auto reply = good->waitFor(FrameKind::Packet, 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(vordel::getU32(reply->payload.data()), 1u);
}

TEST_F(DvrsimWire, DropSwitchClosesTheConnection)
{
    auto options = quietOptions();
    // The simulator drops the link by itself about 300 ms after the greeting; the 3 s wait leaves
    // headroom.
    options.dropAfter = 300ms;
    startSimulator(options);
    auto viewer = client();
    ASSERT_TRUE(viewer->greet());
    EXPECT_TRUE(viewer->waitForClose(3s));
}

TEST_F(DvrsimWire, MalformedSwitchSendsABrokenHeader)
{
    auto options = quietOptions();
    // With a 0 ms delay the very first header the viewer reads is broken, without the viewer
    // sending anything, and the stats count exactly one such frame.
    options.malformedAfter = 0ms;
    startSimulator(options);
    auto viewer = client();
    EXPECT_FALSE(viewer->next(3s));
    EXPECT_EQ(viewer->wireError(), wire::WireError::BadMagic);
    EXPECT_EQ(m_simulator->stats().malformedFramesSent, 1u);
}

TEST_F(DvrsimWire, SilentSwitchSendsNothingAtAll)
{
    auto options = quietOptions();
    options.silentAfter = 0ms;
    startSimulator(options);
    auto viewer = client();
    // greet() returns the simulator's answer, which never comes here, so the Init frame is sent by
    // hand.
    ASSERT_TRUE(viewer->send(FrameKind::Init, 0, wire::encodeInit({1, 1048576, 2000})));
    // Longer than the keep-alive interval: not even a keep-alive comes.
    EXPECT_FALSE(viewer->next(2500ms));
    // The link stays open but mute, unlike with the drop switch.
    EXPECT_FALSE(viewer->closedByPeer());
    EXPECT_EQ(m_simulator->stats().keepAlivesSent, 0u);
}

TEST_F(DvrsimWire, ViewerAndSetupAtOnceOverIpv6)
{
    auto options = quietOptions();
    options.bindAddress = "::1";
    // Built directly rather than through startSimulator, so that a failed bind on "::1" skips the
    // test instead of failing it.
    m_simulator = std::make_unique<Simulator>(options);
    if (!m_simulator->start())
        GTEST_SKIP() << "no IPv6 loopback: " << m_simulator->lastError();
    auto viewer = client();
    auto setup = client();
    const auto viewerReply = viewer->login("user", "1111", 4);
    const auto setupReply = setup->login("admin", "1234", 6);
    ASSERT_TRUE(viewerReply && setupReply);
    EXPECT_EQ(vordel::getU32(viewerReply->data()), 1u);
    EXPECT_EQ(vordel::getU32(setupReply->data()), 1u);
    // Each session gets its own id at offset 24 of its login reply.
    EXPECT_NE(vordel::getU32(viewerReply->data() + 24), vordel::getU32(setupReply->data() + 24));
    ASSERT_TRUE(setup->sendPacket(21));
    EXPECT_TRUE(setup->waitFor(FrameKind::Packet, 21));
    ASSERT_TRUE(viewer->sendPacket(8));
    EXPECT_TRUE(viewer->waitFor(FrameKind::Packet, 8));
    // Both links stay open, so the simulator counts exactly two connections.
    EXPECT_EQ(m_simulator->connectionCount(), 2u);
}

class DvrsimWireState : public DvrsimWire {
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent test processes apart; removing first clears
        // leftovers of a run that never reached TearDown.
        m_dir = std::filesystem::temp_directory_path() / ("dvrsim-wire-state-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override
    {
        m_simulator.reset();
        std::filesystem::remove_all(m_dir);
    }

    // The bytes of one section as a fresh setup session receives them.
    std::optional<Bytes> readSection(std::uint32_t number)
    {
        // Logs in afresh, sends packet 21 and collects MenuSection frames until the packet-21
        // reply, keeping the last section with the wanted number; gives nullopt if the login
        // fails, or if no such section arrives before that reply or a 3 s silence.
        auto setup = client();
        const auto reply = setup->login("admin", "1234", 6);
        if (!reply || vordel::getU32(reply->data()) != 1 || !setup->sendPacket(21))
            return std::nullopt;
        std::optional<Bytes> found;
        while (auto frame = setup->next(3s)) {
            if (frame->header.kind == FrameKind::MenuSection) {
                const auto section = wire::decodeMenuSection(frame->payload);
                if (section && section->section == number)
                    found = Bytes(section->bytes.begin(), section->bytes.end());
            }
            // The packet-21 reply ends the dump, so later frames are left unread.
            if (frame->header.kind == FrameKind::Packet && frame->header.type == 21)
                break;
        }
        return found;
    }

    std::filesystem::path m_dir;
};

TEST_F(DvrsimWireState, AppliedSectionSurvivesARestart)
{
    auto options = quietOptions();
    options.stateDir = m_dir;
    startSimulator(options);
    // The section is read over the wire, so the written bytes differ from the stored ones only at
    // byte 19.
    auto system = readSection(dvrsim::menu::kSystem);
    ASSERT_TRUE(system);
    (*system)[19] = 42;  // PIP interval

    auto setup = client();
    ASSERT_TRUE(setup->login("admin", "1234", 6));
    ASSERT_TRUE(setup->send(FrameKind::MenuWrite, 0, wire::encodeMenuWrite(dvrsim::menu::kSystem, 1, *system)));
    const auto ack = setup->waitFor(FrameKind::MenuWriteAck);
    ASSERT_TRUE(ack);
    EXPECT_EQ(wire::decodeMenuWriteAck(ack->payload)->result, 1u);
    // After the acknowledged write, packet 50 with 15 in its first u32 must also answer 1 before
    // the restart.
    ASSERT_TRUE(setup->sendPacket(50, vordel::ByteWriter(4).u32(0, 15).buffer()));
    const auto applied = setup->waitFor(FrameKind::Packet, 50);
    ASSERT_TRUE(applied);
    EXPECT_EQ(vordel::getU32(applied->payload.data()), 1u);
    setup.reset();

    m_simulator->stop();
    // The new simulator uses the same stateDir but may get a different port; client() reads the
    // port from the new instance.
    startSimulator(options);
    const auto again = readSection(dvrsim::menu::kSystem);
    ASSERT_TRUE(again);
    // The whole section must match, not only byte 19.
    EXPECT_EQ(*again, *system);
}

class DvrsimWireVideo : public DvrsimWire {
protected:
    void SetUp() override
    {
        if (!Simulator::videoAvailable())
            GTEST_SKIP() << "built without the video part";
    }
};

// With 4 channels at 10 fps, a packet 83 of 32 bytes announces a key frame (1 at offset 4, rate 10
// at byte 29), and the next frame is the bulk 83 it describes.
TEST_F(DvrsimWireVideo, ViewerGetsAKeyFrameFirst)
{
    auto options = quietOptions();
    options.video = true;
    options.frameRate = 10;
    options.channels = 4;
    startSimulator(options);
    auto viewer = client();
    ASSERT_TRUE(viewer->login("admin", "1234", 4));
    const auto info = viewer->waitFor(FrameKind::Packet, 83, 10s);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->payload.size(), 32u);
    EXPECT_EQ(vordel::getU32(info->payload.data() + 4), 1u);  // key frame
    EXPECT_EQ(info->payload[29], 10);
    const auto frame = viewer->next(5s);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->header.kind, FrameKind::Bulk);
    ASSERT_EQ(frame->header.type, 83);
    ASSERT_GT(frame->payload.size(), 88u);
    // After the 84-byte status block, the encoded picture begins with the 00 00 00 01 start code.
    EXPECT_EQ(Bytes(frame->payload.begin() + 84, frame->payload.begin() + 88), (Bytes{0, 0, 0, 1}));
}

// Status byte 8 tracks the mode: 0 while live, 3 after the key packet 80, and 1 after a search;
// the searched 20 May 2008 lies inside the recorded range of 1 May to 1 June 2008.
TEST_F(DvrsimWireVideo, KeysAndSearchShowInTheStatusBlock)
{
    auto options = quietOptions();
    options.video = true;
    options.frameRate = 10;
    options.channels = 4;
    options.recordedFirst = vordel::DvrTime{1, 5, 2008, 0, 0, 0, 0};
    options.recordedLast = vordel::DvrTime{1, 6, 2008, 0, 0, 0, 12};
    startSimulator(options);
    auto viewer = client();
    ASSERT_TRUE(viewer->login("admin", "1234", 4));
    // Waits for a frame whose status block passes `check`.
    const auto frameWhere = [&](const std::function<bool(const Bytes&)>& check) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            const auto frame = viewer->waitFor(FrameKind::Bulk, 83, 5s);
            if (!frame)
                return false;
            if (frame->payload.size() >= 84 && check(frame->payload))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(frameWhere([](const Bytes& b) { return b[8] == 0; }));  // live
    ASSERT_TRUE(viewer->sendPacket(80, vordel::ByteWriter(84).u32(0, 2).u8(4, 0x01).u8(5, 0x01).buffer()));
    EXPECT_TRUE(frameWhere([](const Bytes& b) { return b[8] == 3; }));  // sequence

    vordel::ByteWriter search(16);
    // The search time is written at offset 4, and bytes 12 and 13 are set to 2.
    vordel::DvrTime{20, 5, 2008, 0, 0, 10, 14}.encodeTo(search.data() + 4);
    search.u8(12, 2).u8(13, 2);
    ASSERT_TRUE(viewer->sendPacket(5, search.buffer()));
    EXPECT_TRUE(viewer->waitFor(FrameKind::Packet, 5));
    // The frame's own date must be the searched one: day 20 at byte 0, month 5 at byte 1, year
    // 2008 at bytes 2–3 and 14 at byte 7.
    EXPECT_TRUE(frameWhere([](const Bytes& b) {
        return b[8] == 1 && b[0] == 20 && b[1] == 5 && vordel::getU16(b.data() + 2) == 2008 && b[7] == 14;
    }));
}

TEST_F(DvrsimWireVideo, TalkToneOutAndMicrophoneIntoTheWavFile)
{
    const auto wav = std::filesystem::temp_directory_path() / ("dvrsim-mic-" + std::to_string(::getpid()) + ".wav");
    auto options = quietOptions();
    options.video = true;
    options.frameRate = 5;
    options.channels = 4;
    options.micWav = wav;
    startSimulator(options);
    auto viewer = client();
    const auto reply = viewer->login("admin", "1234", 4);
    ASSERT_TRUE(reply);
    const std::uint32_t id = vordel::getU32(reply->data() + 24);
    // The order matters: packet 96 brings TalkOpen, packet 97 carries the login id, and only then
    // does packet 100 with 1 start the bulk 99 tone, sent in whole 200-byte units.
    ASSERT_TRUE(viewer->sendPacket(96));
    ASSERT_TRUE(viewer->waitFor(FrameKind::TalkOpen));
    ASSERT_TRUE(viewer->sendPacket(97, vordel::ByteWriter(4).u32(0, id).buffer()));
    ASSERT_TRUE(viewer->waitFor(FrameKind::Packet, 97));
    ASSERT_TRUE(viewer->sendPacket(100, vordel::ByteWriter(4).u32(0, 1).buffer()));
    const auto tone = viewer->waitFor(FrameKind::Bulk, 99);
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->payload.size() % 200, 0u);
    EXPECT_NE(std::count(tone->payload.begin(), tone->payload.end(), tone->payload[0]),
              static_cast<std::ptrdiff_t>(tone->payload.size()));  // a tone, not silence

    const Bytes mic(1000, 0x70);
    for (int i = 0; i < 3; ++i) {
        // Each chunk is a 16-byte packet 99 announcing 1000 bytes, followed by the 1000 bytes
        // themselves as bulk 99.
        ASSERT_TRUE(viewer->sendPacket(99, vordel::ByteWriter(16).u32(0, 1).u32(4, 1000).buffer()));
        ASSERT_TRUE(viewer->send(FrameKind::Bulk, 99, mic));
    }
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Reading frames with next(50ms) keeps the link drained while the simulator's microphone count
    // is polled, until it reaches 3000 or 5 s pass.
    while (m_simulator->stats().microphoneBytes < 3000 && std::chrono::steady_clock::now() < until)
        viewer->next(50ms);
    EXPECT_EQ(m_simulator->stats().microphoneBytes, 3000u);
    viewer.reset();
    m_simulator->stop();
    // The file is measured after stop(): 44 bytes of WAV header plus exactly the 3 × 1000
    // microphone bytes.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 3000u);
    std::filesystem::remove(wav);
}

TEST_F(DvrsimWireVideo, SlowViewerDoesNotStallAnother)
{
    auto options = quietOptions();
    options.video = true;
    options.channels = 16;
    options.frameRate = 30;
    options.bitRateKbps = 20000;
    // Sixteen channels at 30 fps and 20000 kbps against a 64 KiB queue per client let a reader
    // that has stopped overflow quickly.
    options.clientVideoQueueBytes = 64 * 1024;
    startSimulator(options);
    auto slow = client(4096);
    ASSERT_TRUE(slow->login("admin", "1234", 4));  // and then never reads again
    auto fast = client();
    ASSERT_TRUE(fast->login("admin", "1234", 4));
    // Run until the slow viewer's kernel buffers are full and its frames are dropped.
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + 30s;
    // The 30 s bound ends the loop even if no frame is ever dropped; the EXPECT_GT below then
    // fails.
    while (std::chrono::steady_clock::now() < until && m_simulator->stats().videoFramesDropped == 0) {
        ASSERT_TRUE(fast->waitFor(FrameKind::Bulk, 83, 2s)) << "after " << frames << " frames";
        ++frames;
    }
    EXPECT_GT(m_simulator->stats().videoFramesDropped, 0u);
    // The fast viewer goes on at full pace meanwhile.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(fast->waitFor(FrameKind::Bulk, 83, 2s)) << i;
}

} // namespace
