#pragma once

#include "remotesetup/window/PollClock.h"

#include "platform/Window.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace vordel::remotesetup {

class CWork;

// Messages the connect-progress thread posts to the setup window. wParam is
// always the number of the run that posted it, so that a message from a run
// that has been stopped is recognised and dropped.
inline constexpr std::uint32_t WM_SETUP_PROGRESS_DISCONNECT_ONLY = 0x7E10;  // about 3 s have passed
inline constexpr std::uint32_t WM_SETUP_PROGRESS_FAILED = 0x7E11;           // the session failed before the menu
inline constexpr std::uint32_t WM_SETUP_PROGRESS_DONE = 0x7E12;             // lParam 1: menu ready sent; 0: budget spent

// The connect-progress thread of the setup window: it polls the worker every
// 100 ms, with one budget of 300 polls for both phases (logged in, then the
// menu information ready), and reports to the window by messages. It only
// reads the worker's state and ready flag. The idle flag is shared with the
// window: 1 means no run is going and, set by the window, tells a run to stop;
// a run sets it when it ends.
class ConnectProgress {
public:
    static constexpr int kBudgetPolls = 300;
    static constexpr int kDisconnectOnlyAt = 270;  // polls left after about 3 s
    static constexpr std::chrono::milliseconds kPollPeriod{100};

    ConnectProgress(platform::Window& window, PollClock& clock, std::atomic<bool>& idle);
    // Stops a run still going.
    ~ConnectProgress();
    ConnectProgress(const ConnectProgress&) = delete;
    ConnectProgress& operator=(const ConnectProgress&) = delete;

    // Starts a run watching `worker`, which must outlive it (stop() first).
    // Returns the run's number.
    std::uint32_t start(const CWork& worker);
    // Requests a stop and joins. A run blocked sending to the window returns
    // at once. Not from the thread itself.
    void stop();
    bool running() const { return m_thread.joinable() && !m_finished.load(); }
    // The number of the latest run (0 before the first).
    std::uint32_t currentRun() const { return m_run; }

private:
    void run(std::stop_token stop, const CWork& worker, std::uint32_t runNumber);

    platform::Window& m_window;
    PollClock& m_clock;
    std::atomic<bool>& m_idle;
    std::uint32_t m_run = 0;  // window thread only
    std::atomic<bool> m_finished{true};
    std::jthread m_thread;
};

} // namespace vordel::remotesetup
