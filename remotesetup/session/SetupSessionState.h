#pragma once

#include <cstdint>

namespace vordel::remotesetup {

// State of one setup session with a recorder. All page operations need
// LoggedIn; Closing means the link reported the connection closed.
enum class SetupSessionState : std::uint32_t {
    Idle = 0,
    Connecting = 1,
    Connected = 2,        // init packet sent
    VersionReceived = 3,  // login request sent
    LoggedIn = 4,         // menu information requested
    Closing = 6,
    Failed = 7,
};

} // namespace vordel::remotesetup
