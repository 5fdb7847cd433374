/*
 * Implements a Window with two queues under one mutex: posted messages and sent requests. Any
 * thread may post or send, while the window's thread drains both queues with pump, sent requests
 * first, and runs the handler outside the lock. A send from another thread queues a shared request
 * and blocks on that request's own condition variable until pump finishes it, close abandons it or
 * the stop token fires. Timers are only recorded, and fireTimer delivers WM_TIMER directly.
 */
#include "platform/TestWindow.h"

#include "common/Messages.h"

#include <condition_variable>

namespace platform {

// The request is shared between the sender and the pump. A sender that gave up because of its stop
// token may return while the request is still queued, and the pump can still write its result.
struct TestWindow::SentRequest {
    Message message;
    std::mutex mutex;
    std::condition_variable_any done;
    bool finished = false;   // guarded by mutex
    LResult result = 0;      // guarded by mutex
};

// The thread that creates the window becomes the window's thread.
TestWindow::TestWindow() : m_thread(std::this_thread::get_id()) {}

TestWindow::~TestWindow()
{
    close();
}

void TestWindow::adoptCurrentThread()
{
    std::lock_guard lock(m_mutex);
    m_thread = std::this_thread::get_id();
}

bool TestWindow::isWindowThread() const
{
    std::lock_guard lock(m_mutex);
    return m_thread == std::this_thread::get_id();
}

bool TestWindow::post(Message message)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        wasEmpty = m_posted.empty();
        m_posted.push_back(std::move(message));
    }
    // A pump only waits while both queues are empty, so one wake-up per
    // batch is enough.
    if (wasEmpty)
        m_wake.notify_all();
    return true;
}

LResult TestWindow::send(Message message, std::stop_token stop)
{
    // On the window's thread the handler runs at once, because waiting for a pump that only this
    // thread can run would block forever.
    if (isWindowThread())
        return deliver(message);

    auto request = std::make_shared<SentRequest>();
    request->message = std::move(message);
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return 0;
        m_sent.push_back(request);
    }
    m_wake.notify_all();

    std::unique_lock lock(request->mutex);
    // The wait returns false when a stop is requested first. The request stays queued, and a later
    // pump still handles it and drops its result.
    if (!request->done.wait(lock, stop, [&] { return request->finished; }))
        return 0;
    return request->result;
}

std::size_t TestWindow::pump()
{
    std::size_t handled = 0;
    for (;;) {
        std::shared_ptr<SentRequest> sent;
        Message posted;
        bool havePosted = false;
        {
            std::lock_guard lock(m_mutex);
            // Each pass takes one message, sent before posted, and releases the lock before
            // delivering it, so a handler can post or send without deadlock. Messages that
            // handlers queue are handled in the same call.
            if (!m_sent.empty()) {
                sent = std::move(m_sent.front());
                m_sent.pop_front();
            } else if (!m_posted.empty()) {
                posted = std::move(m_posted.front());
                m_posted.pop_front();
                havePosted = true;
            } else {
                return handled;
            }
        }
        if (sent) {
            const LResult result = deliver(sent->message);
            {
                std::lock_guard lock(sent->mutex);
                sent->result = result;
                sent->finished = true;
            }
            // The sender is notified after its mutex is released, so it can take that mutex as
            // soon as it wakes.
            sent->done.notify_all();
        } else if (havePosted) {
            deliver(posted);
        }
        ++handled;
    }
}

bool TestWindow::waitForWork(std::chrono::steady_clock::time_point until)
{
    std::unique_lock lock(m_mutex);
    // Returns true when there is work or the window is closed, and false on timeout.
    return m_wake.wait_until(lock, until, [&] { return m_closed || !m_posted.empty() || !m_sent.empty(); });
}

bool TestWindow::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        // Wake at least every 5 ms so conditions that change without a message are seen.
        waitForWork(std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)));
    }
}

void TestWindow::pumpFor(std::chrono::milliseconds duration)
{
    // `done` never turns true, so this pumps for the whole duration.
    pumpUntil([] { return false; }, duration);
}

void TestWindow::startTimer(std::uint32_t id, std::uint32_t periodMs)
{
    std::lock_guard lock(m_mutex);
    // Assigning to an existing id overwrites its period, which is how a restart is recorded.
    m_timers[id] = periodMs;
}

void TestWindow::killTimer(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    m_timers.erase(id);
}

bool TestWindow::timerActive(std::uint32_t id) const
{
    std::lock_guard lock(m_mutex);
    return m_timers.count(id) != 0;
}

std::uint32_t TestWindow::timerPeriod(std::uint32_t id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find(id);
    // An unknown id gives 0.
    return it == m_timers.end() ? 0 : it->second;
}

bool TestWindow::fireTimer(std::uint32_t id)
{
    if (!timerActive(id))
        return false;
    // The handler runs on the calling thread and skips both queues.
    deliver(Message{vordel::msg::WM_TIMER, id, 0, {}});
    return true;
}

void TestWindow::close()
{
    std::deque<std::shared_ptr<SentRequest>> abandoned;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_posted.clear();
        // The sent queue is swapped out under the lock, so the waiters are finished without
        // holding m_mutex.
        abandoned.swap(m_sent);
    }
    for (auto& request : abandoned) {
        {
            std::lock_guard lock(request->mutex);
            request->finished = true;
            request->result = 0;
        }
        request->done.notify_all();
    }
    // Wakes any thread waiting in waitForWork so that it sees the closed state.
    m_wake.notify_all();
}

} // namespace platform
