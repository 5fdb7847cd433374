#pragma once

#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// What the setup window benchmarks share.
namespace vordel::remotesetup::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Window options with the defaults file in `folder` and no traces.
inline SetupWindowOptions quietWindowOptions(const QTemporaryDir& folder)
{
    SetupWindowOptions options;
    options.defaults = SetupDefaultsFile(std::filesystem::path(folder.path().toStdString()) / "defaults.inf");
    options.trace = [](std::string_view) {};
    return options;
}

// The connection panel filled for the simulator's administrator on loopback.
inline void fillConnectionPanel(CRemoteMSetupDlg& window, std::uint16_t port)
{
    window.findChild<QLineEdit*>(QStringLiteral("Address218"))->setText(QStringLiteral("127.0.0.1"));
    window.findChild<QLineEdit*>(QStringLiteral("Port219"))->setText(QString::number(port));
    window.findChild<QLineEdit*>(QStringLiteral("User220"))->setText(QStringLiteral("admin"));
    window.findChild<QLineEdit*>(QStringLiteral("Password221"))->setText(QStringLiteral("1234"));
}

// Times of a measured operation and of its baseline, in ms.
struct TimesInTurns {
    std::vector<double> measured;
    std::vector<double> baseline;
    int failedRound = -1;  // the round in which one of them failed, -1 when none did
};

// `rounds` rounds of `measured(round)` and `baseline(round)` (each the time it
// took in ms, negative on failure) taken in turns, so that load on the
// machine hits both alike; stops at the first failure.
template <class Measured, class Baseline>
TimesInTurns timeInTurns(int rounds, Measured measured, Baseline baseline)
{
    TimesInTurns times;
    for (int round = 0; round < rounds; ++round) {
        const double measuredMs = measured(round);
        const double baselineMs = baseline(round);
        if (measuredMs < 0 || baselineMs < 0) {
            times.failedRound = round;
            break;
        }
        times.measured.push_back(measuredMs);
        times.baseline.push_back(baselineMs);
    }
    return times;
}

// A run's last lines: the medians of both series (in ms, at `decimals`)
// and their ratio, measured / baseline.
inline void printMedians(const TimesInTurns& times, const char* measuredWhat, const char* baselineWhat,
                         const char* ratioWhat, int decimals)
{
    const double measuredMedian = median(times.measured);
    const double baselineMedian = median(times.baseline);
    std::printf("%s: median %.*f ms of %zu\n", measuredWhat, decimals, measuredMedian, times.measured.size());
    std::printf("%s: median %.*f ms of %zu\n", baselineWhat, decimals, baselineMedian, times.baseline.size());
    std::printf("ratio %s: %.2f\n", ratioWhat, measuredMedian / baselineMedian);
}

// The setup window shown, its defaults file in a folder of its own, its
// connection panel filled for `port`.
struct ConnectingWindow {
    explicit ConnectingWindow(std::uint16_t port) : window(nullptr, quietWindowOptions(folder))
    {
        window.show();
        fillConnectionPanel(window, port);
    }

    QTemporaryDir folder;  // made before the window, which keeps its defaults there
    CRemoteMSetupDlg window;
};

// What a setup window benchmark runs in: an offscreen application, the link
// library, and the recorder simulator on a free loopback port without video.
// started() says whether the simulator serves (why not is printed under the
// benchmark's name).
class SetupBenchRun {
public:
    SetupBenchRun(int& argc, char** argv, const char* name) : m_name(name), m_app(offscreen(argc), argv)
    {
        NSMGAPI_Initialize();
        dvrsim::SimulatorOptions options;
        options.port = 0;
        options.video = false;
        m_sim = std::make_unique<dvrsim::Simulator>(options);
        m_started = m_sim->start();
        if (!m_started)
            std::fprintf(stderr, "%s: %s\n", m_name, m_sim->lastError().c_str());
    }
    ~SetupBenchRun()
    {
        m_sim->stop();
        m_sim.reset();
        NSMGAPI_Uninitialize();
    }
    SetupBenchRun(const SetupBenchRun&) = delete;
    SetupBenchRun& operator=(const SetupBenchRun&) = delete;

    bool started() const { return m_started; }
    dvrsim::Simulator& recorder() { return *m_sim; }
    std::uint16_t port() const { return m_sim->port(); }

    // Prints "<name>: <what>" as the reason the run failed; returns 1 for main().
    int fail(const char* what) const
    {
        std::fprintf(stderr, "%s: %s\n", m_name, what);
        return 1;
    }

private:
    // The offscreen platform is chosen before the application is made.
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    const char* m_name;
    QApplication m_app;
    std::unique_ptr<dvrsim::Simulator> m_sim;
    bool m_started = false;
};

} // namespace vordel::remotesetup::bench
