#include "remotesetup/session/SessionRecord.h"

#include <string.h>

namespace vordel::remotesetup {

SessionRecord::SessionRecord(std::string_view address, std::int32_t port, std::string_view user,
                             std::string_view password)
    : m_port(port)
{
    setAddress(address);
    setUser(user);
    setPassword(password);
}

SessionRecord::~SessionRecord()
{
    // The password should not outlive the record in freed memory.
    explicit_bzero(m_password.data(), m_password.size());
}

} // namespace vordel::remotesetup
