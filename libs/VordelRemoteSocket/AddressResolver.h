#pragma once

#include "WakeSignal.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>

namespace vordel::link {

struct ResolvedAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = 0;
};

// Turns a numeric address or a host name into TCP addresses. A name is looked
// up on a helper thread so that a stop request or the deadline ends the wait
// at once; a lookup left behind finishes on its own and is then forgotten.
class AddressResolver {
public:
    using Clock = std::chrono::steady_clock;
    using StopCheck = std::function<bool()>;

    // Empty when the lookup failed, timed out or was stopped. `wake` becomes
    // readable when the caller should check `stopped` (or the lookup is done).
    static std::vector<ResolvedAddress> resolve(const std::string& host, std::uint16_t port,
                                                Clock::time_point deadline, const std::shared_ptr<WakeSignal>& wake,
                                                const StopCheck& stopped);

    // The library's users (NSMGAPI_Initialize / NSMGAPI_Uninitialize): several
    // controls of one process share it. Only the last user to leave waits, up
    // to `timeout`, for the lookups still running; the others leave at once.
    // False when lookups remain after the wait.
    static void addUser();
    static bool removeUser(std::chrono::milliseconds timeout);
};

// Counts one lookup thread as running for as long as it lives.
class RunningLookup {
public:
    RunningLookup();
    ~RunningLookup();
    RunningLookup(const RunningLookup&) = delete;
    RunningLookup& operator=(const RunningLookup&) = delete;
};

} // namespace vordel::link
