#pragma once

#include "wire/FrameHeader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vordel::link {

// What one stored menu section costs beyond its bytes, so that a flood of
// empty sections under new numbers is bounded too.
inline constexpr std::size_t kMenuSectionOverhead = 64;

// What one posted message counts against deliveryLimit beyond its payload,
// so that a flood of empty packets is held back like bulk data.
inline constexpr std::size_t kDeliveryOverhead = 256;

// Tunables of one link session; the defaults are those documented in
// docs/link-protocol.md. Tests shorten the times.
struct LinkOptions {
    std::chrono::milliseconds keepAliveInterval{2000};   // send a keep-alive after this much send silence
    // Nothing received this long: link lost. Longer than the applications' own
    // silence rules (the viewer reconnects after 20 s without a packet), so
    // that a recorder gone quiet meets their rule rather than a plain close.
    std::chrono::milliseconds silenceTimeout{30000};
    std::chrono::milliseconds stallTimeout{15000};       // queued data not moving this long: link lost
    std::chrono::milliseconds menuAckTimeout{5000};      // longest wait of a menu section write
    std::size_t sendQueueLimit = 8u * 1024u * 1024u;     // bytes of queued outgoing frames
    std::size_t deliveryLimit = 32u * 1024u * 1024u;     // received bytes posted but not yet handled
    std::size_t payloadPoolBytes = 8u * 1024u * 1024u;   // payload buffers kept for reuse
    // Menu sections kept for NSMGAPI_ReadMenuInfo: each counts its length plus
    // kMenuSectionOverhead; a push beyond this is a protocol error.
    std::size_t menuStoreLimit = 8u * 1024u * 1024u;
    std::uint32_t maxPayload = linkwire::kMaxPayload;
};

} // namespace vordel::link
