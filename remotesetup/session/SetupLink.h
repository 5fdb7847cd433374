#pragma once

#include "linkapi/LinkRecords.h"
#include "platform/Window.h"

#include <cstdint>
#include <span>

namespace vordel::remotesetup {

// The link-library calls the setup worker makes, behind an interface so the
// worker can run against the real library or a scripted fake. One object
// holds at most one link session at a time; results follow the library:
// nonzero means success unless stated otherwise.
class SetupLink {
public:
    virtual ~SetupLink() = default;

    // Creates a session posting its notifications to `window`; false on failure.
    virtual bool create(platform::Window& window) = 0;
    // Nonzero: the attempt started; the outcome comes as message 1445.
    virtual int connect(const _tagConnectSocketInfo& info) = 0;
    virtual int sendInitPacket() = 0;
    // `payload` may be empty.
    virtual int sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) = 0;
    // Copies a section into `buffer`; `length` receives the bytes copied.
    virtual int readMenuInfo(std::uint32_t section, std::span<std::uint8_t> buffer, std::uint32_t& length) = 0;
    // 1: the section was sent.
    virtual int writeMenuInfo(std::uint32_t section, std::span<const std::uint8_t> data) = 0;
    virtual void disconnect() = 0;
    // Ends the session created by create(); nothing when there is none.
    virtual void destroy() = 0;
};

} // namespace vordel::remotesetup
