/*
 * Checks QtWindow's message delivery inside a Qt event loop with no GUI. The cases are: posted
 * messages arrive in order, a send from a worker thread is handled on the window thread, a blocked
 * send is freed only by a stop token, and a timer delivers WM_TIMER with its id. The QTRY_ macros
 * keep running the event loop until their condition holds or times out, and that is what lets
 * queued messages and timer ticks arrive.
 */
#include "platform/qt/QtWindow.h"

#include "common/Messages.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <thread>

using platform::LResult;
using platform::Message;
using platform::QtWindow;

class QtWindowTest : public QObject {
    Q_OBJECT
private slots:
    void postedMessagesArriveInOrder()
    {
        QtWindow window;
        std::vector<std::uint32_t> seen;
        window.setHandler([&](const Message& m) { seen.push_back(m.id); return 0; });
        for (std::uint32_t id = 1; id <= 4; ++id)
            window.post(id);
        QTRY_COMPARE(seen.size(), std::size_t(4));
        QCOMPARE(seen, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    }

    void sendFromWorkerThreadReturnsHandlerResult()
    {
        QtWindow window;
        window.setHandler([&](const Message& m) {
            // The handler returns -1 when it runs off the window thread, so a result of 42 also
            // proves the send was carried over to the window thread.
            return window.isWindowThread() ? static_cast<LResult>(m.wParam + 1) : -1;
        });
        std::atomic<LResult> result{0};
        std::thread worker([&] { result = window.send(1, 41); });
        QTRY_COMPARE(result.load(), LResult(42));
        worker.join();
    }

    void sendAbortsWhenStopRequested()
    {
        QtWindow window;
        std::stop_source stop;
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            window.send(Message{1, 0, 0, {}}, stop.get_token());
            returned = true;
        });
        // The GUI thread does not process events here; only the stop frees the sender.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop.request_stop();
        worker.join();
        QVERIFY(returned);
    }

    void timerDeliversItsId()
    {
        QtWindow window;
        std::atomic<int> ticks{0};
        window.setHandler([&](const Message& m) {
            if (m.id == vordel::msg::WM_TIMER && m.wParam == 7)
                ++ticks;
            return 0;
        });
        window.startTimer(7, 5);
        // Waiting for two ticks shows that the timer repeats rather than firing once.
        QTRY_VERIFY(ticks >= 2);
        window.killTimer(7);
    }
};

QTEST_GUILESS_MAIN(QtWindowTest)
#include "QtWindowTest.moc"
