/*
 * Opens a link-library session to a local recorder in the constructor and takes it through
 * connect, init packet and login. Each step waits by pumping the window until handle() records the
 * awaited reply or ten seconds pass, and each step runs only if the one before it succeeded.
 * handle() is the window's message handler and shares m_connected, m_version, m_loginCode and
 * m_info with the constructor. It also passes each stream-data packet of the stream-info type to
 * the frame callback, together with the latest stored stream info. If any step fails, m_loginCode
 * stays 0 and loggedIn() is false.
 */
#include "bench/support/RecorderLink.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "linkapi/LinkRecords.h"

#include <chrono>
#include <cstring>

namespace vordel::bench {

namespace {
constexpr auto kStepTimeout = std::chrono::seconds(10);
constexpr std::uint16_t kLogin = 1;
constexpr std::uint16_t kStreamInfo = 83;
constexpr std::uint16_t kVersion = 85;
} // namespace

RecorderLink::RecorderLink(std::uint16_t port, FrameHandler onFrame) : m_onFrame(std::move(onFrame))
{
    // The library is initialized before a session is created; the destructor undoes both in
    // reverse order.
    NSMGAPI_Initialize();
    // The handler is installed before the session is created, so no reply is missed.
    m_window.setHandler([this](const platform::Message& message) { return handle(message); });
    m_session = NSMGAPI_Create(&m_window);
    const auto info = linkapi::makeConnectInfo("127.0.0.1", port, linkapi::kViewerReceiveSize);
    // Builds a zero-filled 272-byte login payload: user name and password in NUL-terminated
    // 128-byte fields at offsets 0 and 128, and 4 at offset 260.
    const auto login = ByteWriter(272).text(0, "admin", 128).text(128, "1234", 128).u32(260, 4).take();
    // A refusal also makes m_connected nonzero and ends the wait, so only the value 1 counts as
    // connected.
    const bool connected = NSMGAPI_Connect(m_session, &info) == 1
                        && m_window.pumpUntil([&] { return m_connected != 0; }, kStepTimeout) && m_connected == 1;
    const bool greeted = connected && NSMGAPI_SendInitPacketData(m_session) != 0
                      && m_window.pumpUntil([&] { return m_version; }, kStepTimeout);
    if (greeted && NSMGAPI_SendPacketData(m_session, kLogin, login.data(), static_cast<std::uint32_t>(login.size())))
        m_window.pumpUntil([&] { return m_loginCode != 0; }, kStepTimeout);
}

RecorderLink::~RecorderLink()
{
    NSMGAPI_Destroy(m_session);
    NSMGAPI_Uninitialize();
}

platform::LResult RecorderLink::handle(const platform::Message& message)
{
    // Execution falls through, so a connect result that is not a link packet returns 0 at the next
    // check.
    if (message.id == msg::LINK_CONNECT_RESULT)
        m_connected = message.wParam != 0 ? 1 : -1;
    if (!msg::isLinkPacket(message.id) && message.id != msg::LINK_STREAM_DATA)
        return 0;
    // The header behind wParam is copied into a local rather than read in place, so its alignment
    // does not matter.
    SocketMsgInfo header{};
    std::memcpy(&header, reinterpret_cast<const void*>(message.wParam), sizeof header);
    if (message.id == msg::LINK_STREAM_DATA) {
        const auto* stream = reinterpret_cast<const StreamDataInfo*>(message.lParam);
        if (header.type == kStreamInfo && m_onFrame)
            m_onFrame({stream->data, stream->length}, m_info);
        return 0;
    }
    // Reads are bounded by header.length, so a short payload yields zeros rather than reading past
    // it.
    ByteReader payload(reinterpret_cast<const void*>(message.lParam), header.length);
    // Once a version packet is seen, the flag stays true.
    m_version = m_version || header.type == kVersion;
    if (header.type == kLogin && payload.has(4))
        m_loginCode = payload.u32(0);
    if (header.type == kStreamInfo && payload.has(32))
        m_info = {payload.u32(4) == 1, payload.u32(16), payload.u8(29)};
    return 0;
}

} // namespace vordel::bench
