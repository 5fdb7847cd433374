#pragma once

#include "platform/AutoResetEvent.h"
#include "remotesetup/datetime/ClockPacer.h"

namespace vordel::remotesetup {

// The clock thread's auto-reset event "TIME", with real timeouts.
class EventClockPacer final : public ClockPacer {
public:
    bool wait(std::chrono::milliseconds timeout) override { return m_event.wait(timeout); }
    void signal() override { m_event.set(); }
    void reset() override { m_event.reset(); }

private:
    platform::AutoResetEvent m_event{"TIME"};
};

} // namespace vordel::remotesetup
