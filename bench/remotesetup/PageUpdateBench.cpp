// Time from pressing UPDATE on the alarm page of the connected setup window
// to the page showing the recorder's apply answer ("UPDATE COMPLETE"),
// against the recorder simulator on loopback (offscreen). Baseline in the
// same run: the same write by the worker alone (section 2 written, apply
// notice sent, the recorder's answer received), no window. Prints the medians
// of 20 writes each and their ratio: the difference is the page's and the
// window's share (collecting the page, the apply tracker, the result line).

#include "SetupBenchTools.h"

#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/pages/StepOnlySpinBox.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/session/NsmgSetupLink.h"
#include "remotesetup/window/CDialogTabCtrl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "platform/TestWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace vordel::remotesetup;

namespace {

constexpr int kWrites = 20;
constexpr int kGiveUpMs = 20000;

// Handles Qt events until `done`, sleeping while none come; false after kGiveUpMs.
template <class Done>
bool waitInWindow(Done done)
{
    bool late = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { late = true; });
    giveUp.start(kGiveUpMs);
    while (!done() && !late)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// One write through the alarm page: the duration one step up or down, UPDATE,
// until the page shows the recorder's answer. -1 when it never does.
double pageWrite(SetupPageWidget& page, int round)
{
    page.findChild<StepOnlySpinBox*>(QStringLiteral("Duration3127"))->stepBy(round % 2 == 0 ? 1 : -1);
    QElapsedTimer clock;
    clock.start();
    page.updateButton()->click();
    if (!waitInWindow([&] { return page.resultLine()->text() == QStringLiteral("UPDATE COMPLETE"); }))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The worker alone, logged in on its own connection.
class WorkerWriter {
public:
    explicit WorkerWriter(std::uint16_t port)
    {
        CWorkConfig config;
        config.trace = [](std::string_view) {};
        config.applyObserver = [this](std::uint32_t result) {
            ++m_answers;
            m_accepted = m_accepted && result != 0;
        };
        m_work = std::make_unique<CWork>(m_window, &m_main, SessionRecord("127.0.0.1", port, "admin", "1234"),
                                         std::make_unique<NsmgSetupLink>(), config);
        m_work->connect();
        m_ready = m_window.pumpUntil([&] { return m_work->menuReady(); }, std::chrono::milliseconds(kGiveUpMs))
            && m_work->readMenuInformation() == static_cast<int>(kMenuSections.size());
    }

    bool ready() const { return m_ready; }

    // One write of the alarm page's section with camera 1's duration changed. -1 on failure.
    double write(int round)
    {
        AlarmPageData alarm;
        if (m_work->readAlarm(alarm) != 1)
            return -1;
        alarm.setDuration(0, static_cast<std::uint16_t>(alarm.duration(0) + (round % 2 == 0 ? 1 : -1)));
        const int answersBefore = m_answers;
        const auto start = std::chrono::steady_clock::now();
        if (m_work->writeAlarm(alarm) != 1)
            return -1;
        if (!m_window.pumpUntil([&] { return m_answers > answersBefore; }, std::chrono::milliseconds(kGiveUpMs))
            || !m_accepted)
            return -1;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    platform::TestWindow m_window;
    platform::TestWindow m_main;
    std::unique_ptr<CWork> m_work;
    int m_answers = 0;
    bool m_accepted = true;
    bool m_ready = false;
};

} // namespace

int main(int argc, char** argv)
{
    // The simulator's default of four sessions holds the window's and the worker's.
    bench::SetupBenchRun run(argc, argv, "page_update_bench");
    if (!run.started())
        return 1;

    bench::ConnectingWindow connecting(run.port());
    CRemoteMSetupDlg& window = connecting.window;
    window.findChild<QPushButton*>(QStringLiteral("Connect3005"))->click();
    if (!waitInWindow([&] {
            return window.control().state() == SetupWindowState::Connected && !window.control().progressRunning();
        }))
        return run.fail("the window never showed the pages");
    const SetupPageInfo& info = setupPageInfo(SetupPageId::Alarm);
    window.tabControl(info.tab)->selectTab(info.tabIndex);
    SetupPageWidget& page = *window.pages()[static_cast<std::size_t>(SetupPageId::Alarm)];

    WorkerWriter worker(run.port());
    if (!worker.ready())
        return run.fail("the worker never read the menu");

    const bench::TimesInTurns times = bench::timeInTurns(
        kWrites, [&](int round) { return pageWrite(page, round); }, [&](int round) { return worker.write(round); });
    if (times.failedRound >= 0) {
        std::fprintf(stderr, "page_update_bench: write %d was not accepted\n", times.failedRound);
        return 1;
    }
    if (run.recorder().stats().appliesAccepted != 2u * kWrites) {
        std::fprintf(stderr, "page_update_bench: the recorder accepted %llu of %d applies\n",
                     static_cast<unsigned long long>(run.recorder().stats().appliesAccepted), 2 * kWrites);
        return 1;
    }
    bench::printMedians(times, "alarm page UPDATE to the apply answer shown",
                        "worker write to the apply answer (no window)", "page / worker", 2);
    return 0;
}
