/*
 * Delivers Message values on the window object's own thread. post queues an event, while send
 * queues one carrying a shared SendState and blocks until the window thread has run deliver and
 * stored its result. Timers arrive as WM_TIMER messages, and a closed flag set by the destructor
 * makes later post and send calls refuse.
 */
#include "platform/qt/QtWindow.h"

#include "common/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>

#include <condition_variable>

namespace platform {

namespace {

// Registering two event types lets event() tell posted and sent messages apart from Qt's own
// events.
const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kSentType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedEvent final : public QEvent {
public:
    explicit PostedEvent(Message message) : QEvent(kPostedType), message(std::move(message)) {}
    Message message;
};

} // namespace

struct QtWindow::SendState {
    Message message;
    std::mutex mutex;
    std::condition_variable_any done;
    bool finished = false;  // guarded by mutex
    LResult result = 0;     // guarded by mutex

    void finish(LResult value)
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
            result = value;
        }
        done.notify_all();
    }
};

namespace {

class SentEvent final : public QEvent {
public:
    explicit SentEvent(std::shared_ptr<QtWindow::SendState> state) : QEvent(kSentType), state(std::move(state)) {}
    // An event dropped unhandled (window gone) still releases its sender.
    ~SentEvent() override
    {
        if (state)
            state->finish(0);
    }
    std::shared_ptr<QtWindow::SendState> state;
};

} // namespace

QtWindow::QtWindow(QWidget* widget, QObject* parent)
    : QObject(parent), m_widget(widget), m_closedMutex(std::make_shared<std::mutex>()),
      m_closed(std::make_shared<bool>(false))
{
}

QtWindow::~QtWindow()
{
    std::lock_guard lock(*m_closedMutex);
    *m_closed = true;
}

bool QtWindow::post(Message message)
{
    std::lock_guard lock(*m_closedMutex);
    if (*m_closed)
        return false;
    QCoreApplication::postEvent(this, new PostedEvent(std::move(message)));
    return true;
}

LResult QtWindow::send(Message message, std::stop_token stop)
{
    // On the window thread, a queued event could not run while this call blocks, so the message is
    // delivered directly.
    if (isWindowThread())
        return deliver(message);

    auto state = std::make_shared<SendState>();
    state->message = std::move(message);
    {
        std::lock_guard lock(*m_closedMutex);
        // Posting under the same mutex as the destructor's flag means no event is queued once
        // closing has begun.
        if (*m_closed)
            return 0;
        QCoreApplication::postEvent(this, new SentEvent(state));
    }
    std::unique_lock lock(state->mutex);
    // The wait ends early when stop is requested and returns 0; the shared state stays alive for
    // the event still in the queue.
    if (!state->done.wait(lock, stop, [&] { return state->finished; }))
        return 0;
    return state->result;
}

bool QtWindow::isWindowThread() const
{
    return QThread::currentThread() == thread();
}

void QtWindow::startTimer(std::uint32_t id, std::uint32_t periodMs)
{
    // Starting an id again first stops its previous Qt timer, so each id has at most one.
    killTimer(id);
    const int qtId = QObject::startTimer(static_cast<int>(periodMs), Qt::PreciseTimer);
    // Qt returns 0 when it cannot start a timer, and the id then stays unregistered.
    if (qtId != 0)
        m_timers[id] = qtId;
}

void QtWindow::killTimer(std::uint32_t id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    QObject::killTimer(it->second);
    m_timers.erase(it);
}

bool QtWindow::event(QEvent* event)
{
    if (event->type() == kPostedType) {
        deliver(static_cast<PostedEvent*>(event)->message);
        return true;
    }
    if (event->type() == kSentType) {
        auto* sent = static_cast<SentEvent*>(event);
        // Moving the state out leaves the event's pointer empty, so the event's destructor does
        // not call finish(0) and overwrite the result.
        auto state = std::move(sent->state);
        state->finish(deliver(state->message));
        return true;
    }
    return QObject::event(event);
}

void QtWindow::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            deliver(Message{vordel::msg::WM_TIMER, id, 0, {}});
            return;
        }
    }
    QObject::timerEvent(event);
}

} // namespace platform
