// Time from CONNECT to the menu pages shown in the setup window against the
// recorder simulator on loopback (offscreen), against the same session driven
// by the worker alone (connect to menu information read, no window, no
// progress polling) in the same run. Prints the medians of 10 rounds each and
// their ratio: the difference is the window's share (the 100 ms progress
// polls, reading the menu and filling the pages).

#include "SetupBenchTools.h"

#include "remotesetup/session/CWork.h"
#include "remotesetup/session/NsmgSetupLink.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "common/Messages.h"
#include "platform/TestWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace vordel::remotesetup;

namespace {

constexpr int kRounds = 10;
constexpr qint64 kGiveUpMs = 20000;

// One round in the window: CONNECT pressed, pages shown; -1 when they never show.
double windowRound(CRemoteMSetupDlg& window)
{
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("SetupTree3000"));
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>(QStringLiteral("Connect3005"))->click();
    while (!(tree->isVisible() && window.control().state() == SetupWindowState::Connected)) {
        if (clock.elapsed() > kGiveUpMs)
            return -1;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    window.findChild<QPushButton*>(QStringLiteral("Disconnect3006"))->click();
    QApplication::processEvents();
    return ms;
}

// The worker alone: connect, handshake, menu ready, every section read.
double workerRound(std::uint16_t port)
{
    platform::TestWindow window;
    platform::TestWindow main;
    CWorkConfig config;
    config.trace = [](std::string_view) {};
    const auto start = std::chrono::steady_clock::now();
    CWork work(window, &main, SessionRecord("127.0.0.1", port, "admin", "1234"), std::make_unique<NsmgSetupLink>(),
               config);
    work.connect();
    if (!window.pumpUntil([&] { return work.menuReady(); }, std::chrono::milliseconds(kGiveUpMs)))
        return -1;
    work.readMenuInformation();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    bench::SetupBenchRun run(argc, argv, "setup_connect_bench");
    if (!run.started())
        return 1;
    bench::ConnectingWindow connecting(run.port());

    const bench::TimesInTurns times = bench::timeInTurns(
        kRounds, [&](int) { return windowRound(connecting.window); }, [&](int) { return workerRound(run.port()); });
    if (times.failedRound >= 0) {
        std::fprintf(stderr, "setup_connect_bench: round %d did not reach the menu\n", times.failedRound);
        return 1;
    }
    bench::printMedians(times, "CONNECT to pages shown (window)", "connect to menu read (worker alone)",
                        "window / worker", 1);
    return 0;
}
