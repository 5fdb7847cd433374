#include "remotesetup/window/PollClock.h"

#include <condition_variable>
#include <mutex>

namespace vordel::remotesetup {

bool SteadyPollClock::sleepFor(std::chrono::milliseconds period, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing but a stop request ends the wait early.
    wake.wait_for(lock, stop, period, [] { return false; });
    return !stop.stop_requested();
}

} // namespace vordel::remotesetup
