#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace platform {

// An auto-reset event: set() releases one wait, which resets it. The name is
// only for diagnostics ("Decompress Work Event", ...).
class AutoResetEvent {
public:
    explicit AutoResetEvent(std::string name = {}) : m_name(std::move(name)) {}

    void set();
    void reset();
    // Waits up to `timeout`; true when the event was set (and is now reset).
    bool wait(std::chrono::milliseconds timeout);
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_changed;  // waits on m_signalled
    bool m_signalled = false;           // guarded by m_mutex
};

} // namespace platform
