#pragma once

#include "AddressResolver.h"
#include "UniqueFd.h"
#include "WakeSignal.h"

#include <chrono>
#include <functional>
#include <vector>

namespace vordel::link {

// Connects a non-blocking TCP socket to the first address that answers before
// the deadline; a stop request (signalled through `wake`) ends the attempt.
class TcpConnector {
public:
    using Clock = std::chrono::steady_clock;

    // An invalid descriptor when no address could be reached in time.
    static UniqueFd connect(const std::vector<ResolvedAddress>& addresses, Clock::time_point deadline,
                            WakeSignal& wake, const AddressResolver::StopCheck& stopped);

private:
    enum class Outcome { Connected, Failed, Interrupted };
    static Outcome waitConnected(int fd, Clock::time_point deadline, WakeSignal& wake,
                                 const AddressResolver::StopCheck& stopped);
};

} // namespace vordel::link
