#pragma once

#include <chrono>

namespace vordel::remotesetup {

// How the date/time page's clock thread waits: on its wake-up event with a
// timeout. The real pacer is an auto-reset event; tests tick by hand.
class ClockPacer {
public:
    virtual ~ClockPacer() = default;

    // Waits up to `timeout` for the event; true when it was signalled (and is
    // now reset), false when the time ran out.
    virtual bool wait(std::chrono::milliseconds timeout) = 0;
    // Signals the event: the current or the next wait returns true.
    virtual void signal() = 0;
    // Clears a signal nobody waited for.
    virtual void reset() = 0;
};

} // namespace vordel::remotesetup
