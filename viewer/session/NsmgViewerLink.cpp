/*
 * Wraps one link-library session for a view, created with the view window at construction. Each
 * connect or send forwards to the session and turns the library's nonzero result into true.
 */
#include "viewer/session/NsmgViewerLink.h"

namespace viewer {

NsmgViewerLink::NsmgViewerLink(platform::Window& window)
{
    // Create may return null; then every call returns false and the destructor does nothing.
    m_session = NSMGAPI_Create(&window);
}

NsmgViewerLink::~NsmgViewerLink()
{
    if (m_session != nullptr) {
        // Disconnect runs first, while the session still exists.
        NSMGAPI_Disconnect(m_session);
        NSMGAPI_Destroy(m_session);
    }
}

bool NsmgViewerLink::connect(const _tagConnectSocketInfo& info)
{
    return m_session != nullptr && NSMGAPI_Connect(m_session, &info) != 0;
}

bool NsmgViewerLink::sendInitPacket()
{
    return m_session != nullptr && NSMGAPI_SendInitPacketData(m_session) != 0;
}

bool NsmgViewerLink::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    return m_session != nullptr
        && NSMGAPI_SendPacketData(m_session, type, payload.empty() ? nullptr : payload.data(),
                                  static_cast<std::uint32_t>(payload.size()))
        != 0;
}

bool NsmgViewerLink::sendStream(std::uint16_t type, std::span<const std::uint8_t> bytes)
{
    return m_session != nullptr
        && NSMGAPI_SendTypeStreamData(m_session, type, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0;
}

void NsmgViewerLink::disconnect()
{
    if (m_session != nullptr)
        NSMGAPI_Disconnect(m_session);
}

} // namespace viewer
