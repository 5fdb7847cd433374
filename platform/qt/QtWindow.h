#pragma once

#include "platform/Window.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <mutex>

namespace platform {

// A message window on a Qt thread: posted messages become queued events on
// this object, sends from other threads wait for the event to be handled.
// `widget` (optional) is what nativeHandle() returns, e.g. the view widget
// that the display library uses as its parent.
class QtWindow final : public QObject, public Window {
public:
    explicit QtWindow(QWidget* widget = nullptr, QObject* parent = nullptr);
    ~QtWindow() override;

    bool post(Message message) override;
    using Window::post;
    LResult send(Message message, std::stop_token stop = {}) override;
    using Window::send;
    void startTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void killTimer(std::uint32_t id) override;
    bool isWindowThread() const override;
    void* nativeHandle() const override { return m_widget.data(); }

    struct SendState;  // one blocking send in flight; shared with its event

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPointer<QWidget> m_widget;
    std::map<std::uint32_t, int> m_timers;       // our id -> Qt timer id; window thread only
    std::shared_ptr<std::mutex> m_closedMutex;
    std::shared_ptr<bool> m_closed;               // guarded by *m_closedMutex
};

} // namespace platform
