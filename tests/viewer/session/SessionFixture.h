/*
 * Builds a ViewerSession wired to the recording objects and a TestWindow, and gives tests helpers
 * to click buttons and to deliver link messages, packets and stream data straight to the session.
 * makeSession() can replace the session mid-test. The recorders and the window are kept, so
 * counters such as link.connects keep counting across sessions, and tests take a before-value when
 * they need one. login() runs the full connect, version and login exchange and asserts it ends
 * logged in.
 */
#pragma once

#include "tests/viewer/session/SessionFakes.h"

#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "platform/TestWindow.h"
#include "viewer/session/ViewerSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace viewer::test {

// A session wired to recording fakes and a TestWindow the test pumps.
class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() { makeSession(Captions{}); }

    // Destroys the old session before building the new one, since both would use the same window
    // and recorders. The connection fields are seeded again each time, and the window handler is
    // pointed at the new session; messages it leaves unhandled answer 0.
    void makeSession(Captions captions)
    {
        session.reset();
        ui.fields = {{ViewField::Address, u"192.0.2.7"},
                     {ViewField::Port, u"9000"},
                     {ViewField::User, u"operator"},
                     {ViewField::Password, u"secret"}};
        session = std::make_unique<ViewerSession>(
            ViewerSessionParts{window, ui, link, media, events, statusLine, std::move(captions), ticker, neighbours});
        window.setHandler([this](const platform::Message& m) { return session->handleMessage(m).value_or(0); });
    }

    // Builds a 32-byte reply: code at offset 0, channels at byte 7, clientId at 24, rights at 28,
    // plus the bytes written at 4 and 5.
    static std::vector<std::uint8_t> loginReply(std::uint32_t code, std::uint8_t channels = 16,
                                                std::uint32_t rights = 6, std::uint32_t clientId = 0x1234)
    {
        vordel::ByteWriter out(32);
        out.u32(0, code).u8(4, 1).u8(5, 0).u8(7, channels).u32(24, clientId).u32(28, rights);
        return out.take();
    }

    static std::vector<std::uint8_t> u32Payload(std::uint32_t value)
    {
        vordel::ByteWriter out(4);
        out.u32(0, value);
        return out.take();
    }

    // One received packet as the link delivers it (message 1425).
    void packet(std::uint16_t type, const std::vector<std::uint8_t>& payload = {})
    {
        // The info and the payload are locals passed as pointers in wParam and lParam. They stay
        // valid only because handleMessage runs synchronously inside this call.
        SocketMsgInfo info{static_cast<std::uint32_t>(payload.size()), 0, type, 0, 0};
        platform::Message m{vordel::msg::LINK_PACKET, reinterpret_cast<platform::WParam>(&info),
                            payload.empty() ? 0 : reinterpret_cast<platform::LParam>(payload.data()), {}};
        session->handleMessage(m);
    }

    void bulk(std::uint16_t type, const std::vector<std::uint8_t>& data)
    {
        SocketMsgInfo info{static_cast<std::uint32_t>(data.size()), 0, type, 0, 0};
        StreamDataInfo stream{data.data(), static_cast<std::uint32_t>(data.size()), 0};
        platform::Message m{vordel::msg::LINK_STREAM_DATA, reinterpret_cast<platform::WParam>(&info),
                            reinterpret_cast<platform::LParam>(&stream), {}};
        session->handleMessage(m);
    }

    // Calls the session directly, not through the window. The message is handled at once, not
    // queued for a pump.
    void message(std::uint32_t id, platform::WParam wParam = 0, platform::LParam lParam = 0)
    {
        session->handleMessage(platform::Message{id, wParam, lParam, {}});
    }

    void click(std::uint32_t id) { message(vordel::msg::UM_BUTTON_CLICK, id); }

    // Connect command, link up, version packet, then the login reply.
    void loginWith(const std::vector<std::uint8_t>& reply)
    {
        click(button::Connect);
        message(vordel::msg::LINK_CONNECT_RESULT, 1);
        packet(packet::Version, u32Payload(0x0102));
        packet(packet::Login, reply);
    }

    void login(std::uint8_t channels = 16, std::uint32_t rights = 6)
    {
        loginWith(loginReply(1, channels, rights));
        ASSERT_EQ(session->state(), SessionState::LoggedIn);
    }

    // Searches every status item, not only the last, so text later pushed down by newer items is
    // still found.
    bool hasStatus(const std::string& text) const
    {
        for (const auto& item : statusLine.items())
            if (item == text)
                return true;
        return false;
    }

    // Declared before the recorders that hold it by reference, so it is built first and destroyed
    // last.
    Journal journal;
    platform::TestWindow window;
    FakeUi ui{journal};
    FakeLink link{journal};
    FakeMedia media{journal};
    FakeEventStore events;
    StatusLine statusLine;
    ManualTicker ticker;
    FakeNeighbours neighbours;
    std::unique_ptr<ViewerSession> session;
};

} // namespace viewer::test
