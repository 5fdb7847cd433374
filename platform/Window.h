#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// One window message. `payload` keeps whatever wParam/lParam point into alive
// until the handler has returned; the receiver never frees it.
struct Message {
    std::uint32_t id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::shared_ptr<void> payload;
};

// A message window: the target of posted and sent messages, run on one thread
// (the window's thread). Implementations: QtWindow (a QObject on the GUI
// thread) and TestWindow (a queue the test pumps).
class Window {
public:
    using Handler = std::function<LResult(const Message&)>;

    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Sets the handler; call before messages flow.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Queues the message for the window's thread. Posted messages are handled
    // in the order they were posted. False when the window is closed.
    virtual bool post(Message message) = 0;
    bool post(std::uint32_t id, WParam wParam = 0, LParam lParam = 0)
    {
        return post(Message{id, wParam, lParam, {}});
    }

    // Runs the handler on the window's thread and returns its result. Called
    // from another thread it blocks until the message is handled, the window
    // is closed, or `stop` is requested; the last two return 0 at once, so a
    // worker blocked here never deadlocks its own shutdown.
    virtual LResult send(Message message, std::stop_token stop = {}) = 0;
    LResult send(std::uint32_t id, WParam wParam = 0, LParam lParam = 0, std::stop_token stop = {})
    {
        return send(Message{id, wParam, lParam, {}}, stop);
    }

    // Periodic timer delivering WM_TIMER (0x113) with wParam = id. Starting an
    // id again restarts it with the new period.
    virtual void startTimer(std::uint32_t id, std::uint32_t periodMs) = 0;
    virtual void killTimer(std::uint32_t id) = 0;

    // True when called on the window's own thread.
    virtual bool isWindowThread() const = 0;

    // The toolkit object behind the window (a QWidget* for a Qt view), or null.
    virtual void* nativeHandle() const { return nullptr; }

protected:
    Window() = default;
    LResult deliver(const Message& message) { return m_handler ? m_handler(message) : 0; }

private:
    Handler m_handler;
};

} // namespace platform
