#pragma once

#include "remotesetup/session/SetupPackets.h"

#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "linkapi/LinkRecords.h"
#include "platform/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vordel::remotesetup::test {

// What a recorder's packets look like when the link library hands them to a
// worker's window: the records and the messages, for scripted sessions.

inline std::vector<std::uint8_t> u32Payload(std::uint32_t value)
{
    ByteWriter writer(4);
    writer.u32(0, value);
    return writer.take();
}

inline std::vector<std::uint8_t> loginReplyPayload(std::uint32_t result, std::uint8_t channels,
                                                   std::uint8_t standard = 0, std::uint8_t type = 1)
{
    ByteWriter writer(32);
    writer.u32(0, result).u8(4, type).u8(5, standard).u8(7, channels);
    return writer.take();
}

// Posts one received packet: a SocketMsgInfo in wParam, the payload in lParam,
// both alive until the handler returns.
inline void postPacket(platform::Window& window, std::uint16_t type, std::vector<std::uint8_t> payload)
{
    struct Holder {
        SocketMsgInfo info{};
        std::vector<std::uint8_t> data;
    };
    auto holder = std::make_shared<Holder>();
    holder->info.type = type;
    holder->info.length = static_cast<std::uint32_t>(payload.size());
    holder->data = std::move(payload);
    window.post(platform::Message{msg::LINK_PACKET, reinterpret_cast<platform::WParam>(&holder->info),
                                  reinterpret_cast<platform::LParam>(holder->data.data()), holder});
}

// A recorder that accepts the connection and the login and reports its menu
// information ready (when `menuReady`).
inline void postAcceptingRecorder(platform::Window& window, std::uint8_t channels = 16, bool menuReady = true)
{
    window.post(msg::LINK_CONNECT_RESULT, 1);
    postPacket(window, PACKET_VERSION, u32Payload(0x00010000));
    postPacket(window, PACKET_LOGIN, loginReplyPayload(1, channels));
    if (menuReady)
        postPacket(window, REQUEST_TYPE_READ_MENU_INFO, u32Payload(1));
}

} // namespace vordel::remotesetup::test
