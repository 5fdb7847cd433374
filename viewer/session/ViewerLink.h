#pragma once

#include "linkapi/LinkRecords.h"

#include <cstdint>
#include <span>

namespace viewer {

// The view's recorder link session. Outcomes arrive later as link messages
// posted to the view window. Calls come from the window thread; sendPacket
// and sendStream also from the microphone worker (the session serialises them).
class ViewerLink {
public:
    virtual ~ViewerLink() = default;

    // True: the attempt started and its outcome comes as message 1445.
    virtual bool connect(const _tagConnectSocketInfo& info) = 0;
    // After a successful 1445; false makes the view disconnect.
    virtual bool sendInitPacket() = 0;
    // True when the link accepted the packet.
    virtual bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) = 0;
    // Bulk bytes after a header packet of the same type.
    virtual bool sendStream(std::uint16_t type, std::span<const std::uint8_t> bytes) = 0;
    virtual void disconnect() = 0;
};

} // namespace viewer
