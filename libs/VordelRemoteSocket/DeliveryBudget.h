#pragma once

#include "WakeSignal.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace vordel::link {

// Counts received payload bytes posted to the window but not yet handled, so
// the I/O thread stops reading while the window falls behind. Releases come
// from message payload destructors on any thread, possibly after the session
// is gone, hence the shared ownership of the wake signal.
class DeliveryBudget {
public:
    DeliveryBudget(std::size_t limit, std::shared_ptr<WakeSignal> wake);

    void charge(std::size_t bytes);
    // Wakes the I/O thread when the count drops back under the limit.
    void release(std::size_t bytes);
    // True while the count is under the limit.
    bool open() const { return m_inFlight.load() < m_limit; }
    std::size_t inFlight() const { return m_inFlight.load(); }

private:
    const std::size_t m_limit;
    std::shared_ptr<WakeSignal> m_wake;
    std::atomic<std::size_t> m_inFlight{0};
};

} // namespace vordel::link
