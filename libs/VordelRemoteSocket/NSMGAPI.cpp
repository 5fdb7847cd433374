// The NSMGAPI entry points of libVordelRemoteSocket.so. Each call forwards to
// the session object; no exception leaves the library.
#include "linkapi/NSMGAPI.h"

#include "AddressResolver.h"
#include "LinkSession.h"

#include <new>
#include <span>

using vordel::link::LinkSession;

namespace {

LinkSession* sessionOf(NSMG_SESSION session)
{
    return static_cast<LinkSession*>(session);
}

template <typename Call>
int guarded(Call&& call) noexcept
{
    try {
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::uint32_t length)
{
    return length == 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(data, length);
}

} // namespace

int NSMGAPI_Initialize()
{
    vordel::link::AddressResolver::addUser();
    return 1;
}

int NSMGAPI_Uninitialize()
{
    // Name lookups left behind by a cut-short connect run library code: the
    // last user lets them end before the library may be unloaded; a control
    // that leaves while others still use the library does not wait for theirs.
    return guarded([] { return vordel::link::AddressResolver::removeUser(std::chrono::seconds(30)); });
}

NSMG_SESSION NSMGAPI_Create(platform::Window* window)
{
    if (!window)
        return nullptr;
    try {
        return new LinkSession(window);
    } catch (...) {
        return nullptr;
    }
}

int NSMGAPI_Connect(NSMG_SESSION session, const _tagConnectSocketInfo* info)
{
    if (!session || !info)
        return 0;
    return guarded([&] { return sessionOf(session)->connect(*info); });
}

int NSMGAPI_SendInitPacketData(NSMG_SESSION session)
{
    if (!session)
        return 0;
    return guarded([&] { return sessionOf(session)->sendInit(); });
}

int NSMGAPI_SendPacketData(NSMG_SESSION session, std::uint16_t type, const std::uint8_t* data, std::uint32_t length)
{
    if (!session || (!data && length != 0))
        return 0;
    return guarded([&] { return sessionOf(session)->sendPacket(type, bytesOf(data, length)); });
}

int NSMGAPI_SendTypeStreamData(NSMG_SESSION session, std::uint16_t type, const std::uint8_t* data,
                               std::uint32_t length)
{
    if (!session || (!data && length != 0))
        return 0;
    return guarded([&] { return sessionOf(session)->sendBulk(type, bytesOf(data, length)); });
}

int NSMGAPI_ReadMenuInfo(NSMG_SESSION session, std::uint32_t section, std::uint8_t* buffer, std::uint32_t* length)
{
    if (!session || !length)
        return 0;
    return guarded([&] { return sessionOf(session)->readMenu(section, buffer, length); });
}

int NSMGAPI_WriteMenuInfo(NSMG_SESSION session, std::uint32_t section, const std::uint8_t* buffer,
                          std::uint32_t length)
{
    if (!session || (!buffer && length != 0))
        return 0;
    return guarded([&] { return sessionOf(session)->writeMenu(section, bytesOf(buffer, length)); });
}

int NSMGAPI_Disconnect(NSMG_SESSION session)
{
    if (!session)
        return 0;
    return guarded([&] {
        sessionOf(session)->disconnect();
        return true;
    });
}

int NSMGAPI_Destroy(NSMG_SESSION session)
{
    if (!session)
        return 0;
    delete sessionOf(session);   // disconnects and joins the I/O thread; never throws
    return 1;
}
