#pragma once

#include <chrono>
#include <stop_token>

namespace vordel::remotesetup {

// The pause between two polls of the connect-progress thread, behind an
// interface so that tests decide when time passes.
class PollClock {
public:
    virtual ~PollClock() = default;
    // Waits `period`; false as soon as `stop` is requested.
    virtual bool sleepFor(std::chrono::milliseconds period, std::stop_token stop) = 0;
};

// Real time.
class SteadyPollClock final : public PollClock {
public:
    bool sleepFor(std::chrono::milliseconds period, std::stop_token stop) override;
};

} // namespace vordel::remotesetup
