#pragma once

#include "platform/embedding/QtEmbeddedControl.h"

#include <optional>
#include <string>

namespace platform::embedding {

// The connection a host hands to a tool control.
struct ConnectionProperties {
    std::u16string address;
    DispValue port;  // text for the viewer, an unsigned 32-bit number for the setup control
    std::u16string userId;
    std::u16string password;
};

// What every host does once the control is made: sets URLorIP, PortNumber,
// UserID and UserPWD in this order, then calls SetAddr (whose answer hosts
// do not act on). Returns the dispatch id of the first property the control
// refused, after which nothing more is set or called.
std::optional<int> handOverConnection(EmbeddedControl& control, const ConnectionProperties& properties);

} // namespace platform::embedding
