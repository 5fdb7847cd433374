/*
 * Runs the connect-progress watch on its own thread, one run at a time: start stops any earlier
 * run, numbers the new one and launches it, and stop cancels and joins. Each run polls the worker
 * until it is logged in, then until its menu is ready, and tags every message to the window with
 * its run number. The shared idle flag is both the window's stop request and the run's signal that
 * it has ended.
 */
#include "remotesetup/window/ConnectProgress.h"

#include "remotesetup/session/CWork.h"

#include "common/Messages.h"

#include <pthread.h>

namespace vordel::remotesetup {

ConnectProgress::ConnectProgress(platform::Window& window, PollClock& clock, std::atomic<bool>& idle)
    : m_window(window), m_clock(clock), m_idle(idle)
{
}

ConnectProgress::~ConnectProgress()
{
    stop();
}

std::uint32_t ConnectProgress::start(const CWork& worker)
{
    stop();
    // The number is raised on the window thread before the thread starts, so every message of this
    // run carries it.
    const std::uint32_t runNumber = ++m_run;
    m_finished = false;
    m_thread = std::jthread([this, &worker, runNumber](std::stop_token stop) {
        pthread_setname_np(pthread_self(), "SetupConnWait");
        run(stop, worker, runNumber);
        // Set on every way out of run, so running() turns false even before stop() joins.
        m_finished = true;
    });
    return runNumber;
}

void ConnectProgress::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
    m_thread = std::jthread();
}

void ConnectProgress::run(std::stop_token stop, const CWork& worker, std::uint32_t runNumber)
{
    const platform::WParam run = runNumber;
    int pollsLeft = kBudgetPolls;
    const auto stopped = [&] { return stop.stop_requested() || m_idle.load(); };
    // Both phases spend the same budget; the panel offers DISCONNECT once
    // about 3 s have gone, whichever phase the attempt is in.
    const auto countPoll = [&] {
        --pollsLeft;
        // Polls count down from 300, so the 30th poll, about 3 s in, posts this once in either
        // phase.
        if (pollsLeft == kDisconnectOnlyAt)
            m_window.post(WM_SETUP_PROGRESS_DISCONNECT_ONLY, run);
    };

    // Phase 1: until logged in, or the session failed.
    bool failed = false;
    while (pollsLeft > 0) {
        countPoll();
        if (stopped())
            return;
        const SetupSessionState state = worker.state();
        // Idle here means the worker dropped the session, so it counts as a failure like Failed.
        if (state == SetupSessionState::Failed || state == SetupSessionState::Idle) {
            failed = true;
            break;
        }
        if (state == SetupSessionState::LoggedIn)
            break;
        if (!m_clock.sleepFor(kPollPeriod, stop))
            return;
    }
    // Also reached when the budget runs out before login: failed stays false, phase 2 gets no
    // polls and DONE is posted with lParam 0.
    if (stopped())
        return;
    if (failed) {
        m_window.post(WM_SETUP_PROGRESS_FAILED, run);
        m_idle = true;
        return;
    }

    // Phase 2: until the recorder reports its menu information ready.
    bool menuShown = false;
    while (pollsLeft > 0) {
        countPoll();
        if (stopped())
            return;
        if (worker.menuReady()) {
            // Sent and waited for, unlike the posted messages; the stop token lets stop() end the
            // wait.
            m_window.send(msg::WM_SETUP_MENU_READY, run, 0, stop);
            menuShown = true;
            break;
        }
        if (!m_clock.sleepFor(kPollPeriod, stop))
            return;
    }
    // A stopped run posts nothing more and leaves the idle flag to the window.
    if (stopped())
        return;
    m_window.post(WM_SETUP_PROGRESS_DONE, run, menuShown ? 1 : 0);
    m_idle = true;
}

} // namespace vordel::remotesetup
