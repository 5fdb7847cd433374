/*
 * Forwards each SetupLink call to the matching NSMGAPI_* function on the one session handle it
 * holds. Every call answers 0, or does nothing, while no session exists. create() destroys any
 * earlier session first.
 */
#include "remotesetup/session/NsmgSetupLink.h"

namespace vordel::remotesetup {

NsmgSetupLink::~NsmgSetupLink()
{
    destroy();
}

bool NsmgSetupLink::create(platform::Window& window)
{
    // Ending the old session first keeps a second create() from orphaning its handle.
    destroy();
    m_session = NSMGAPI_Create(&window);
    return m_session != nullptr;
}

int NsmgSetupLink::connect(const _tagConnectSocketInfo& info)
{
    return m_session ? NSMGAPI_Connect(m_session, &info) : 0;
}

int NsmgSetupLink::sendInitPacket()
{
    return m_session ? NSMGAPI_SendInitPacketData(m_session) : 0;
}

int NsmgSetupLink::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    if (!m_session)
        return 0;
    // An empty payload goes as a null pointer with length 0.
    return NSMGAPI_SendPacketData(m_session, type, payload.empty() ? nullptr : payload.data(),
                                  static_cast<std::uint32_t>(payload.size()));
}

int NsmgSetupLink::readMenuInfo(std::uint32_t section, std::span<std::uint8_t> buffer, std::uint32_t& length)
{
    // length goes in as the buffer's capacity and the library replaces it with the bytes copied;
    // without a session it is zeroed so no stale count survives.
    length = static_cast<std::uint32_t>(buffer.size());
    if (!m_session) {
        length = 0;
        return 0;
    }
    return NSMGAPI_ReadMenuInfo(m_session, section, buffer.data(), &length);
}

int NsmgSetupLink::writeMenuInfo(std::uint32_t section, std::span<const std::uint8_t> data)
{
    if (!m_session)
        return 0;
    return NSMGAPI_WriteMenuInfo(m_session, section, data.data(), static_cast<std::uint32_t>(data.size()));
}

void NsmgSetupLink::disconnect()
{
    if (m_session)
        NSMGAPI_Disconnect(m_session);
}

void NsmgSetupLink::destroy()
{
    if (!m_session)
        return;
    NSMGAPI_Destroy(m_session);
    // Clearing the handle makes a second destroy(), and the destructor after it, do nothing.
    m_session = nullptr;
}

} // namespace vordel::remotesetup
