#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace platform {

// A worker thread with a close event and a work event, both auto-reset. Each
// work signal wakes the thread for one call of the work function. Stopping is
// cooperative: stop() requests a stop (the token passed to the work function
// and to Window::send), signals close and joins. Every wait is bounded.
// The thread carries `threadName` (cut to 15 bytes) for `top -H` and debuggers.
class Worker {
public:
    Worker(std::string closeEventName, std::string workEventName, std::string threadName = "worker");
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts the thread; false when it is already running.
    bool start(std::function<void(std::stop_token)> onWork);
    // Signals the work event (coalesces with a pending signal, like an event).
    void signalWork();
    // Stops and joins; does nothing when not running. Not from the worker itself.
    void stop();
    bool running() const { return m_running.load(); }

    const std::string& closeEventName() const { return m_closeName; }
    const std::string& workEventName() const { return m_workName; }
    const std::string& threadName() const { return m_threadName; }

private:
    void run(std::stop_token stop);

    std::string m_closeName;
    std::string m_workName;
    std::string m_threadName;
    std::function<void(std::stop_token)> m_onWork;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // waits on the two flags below
    bool m_closeSignalled = false;   // guarded by m_mutex
    bool m_workSignalled = false;    // guarded by m_mutex
    std::atomic<bool> m_running{false};
    std::jthread m_thread;
};

} // namespace platform
