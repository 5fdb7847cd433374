// Time from a page's UPDATE to the recorder's apply answer on loopback: the
// interval page writes SystemSetup and the recorder simulator (in-process)
// answers its apply notice. The baseline in the same run is one plain
// request and answer over the same session (the recorder's clock). Prints
// the medians of 20 rounds each, interleaved, and their ratio: the
// difference is the section write and the recorder's check and store.

#include "remotesetup/pages/ApplyTracker.h"
#include "remotesetup/pages/IntervalPageLogic.h"
#include "remotesetup/pages/PageSession.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/session/NsmgSetupLink.h"

#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vordel::remotesetup;

namespace {

constexpr int kRounds = 20;
constexpr auto kGiveUp = std::chrono::seconds(20);
using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A logged-in worker over the real link, as the setup window gives it to its pages.
class BenchSession final : public PageSession {
public:
    explicit BenchSession(std::uint16_t port)
    {
        CWorkConfig config;
        config.trace = [](std::string_view) {};
        config.applyObserver = [this](std::uint32_t result) { tracker.onApplyResult(result); };
        work = std::make_unique<CWork>(window, &main, SessionRecord("127.0.0.1", port, "admin", "1234"),
                                       std::make_unique<NsmgSetupLink>(), config);
    }
    bool logIn()
    {
        return work->connect() != 0 && window.pumpUntil([&] { return work->menuReady(); }, kGiveUp)
            && work->readMenuInformation() == static_cast<int>(kMenuSections.size());
    }

    CWork* loggedInWorker() override
    {
        return work->state() == SetupSessionState::LoggedIn ? work.get() : nullptr;
    }
    SessionFacts facts() const override
    {
        const SessionRecord& record = work->sessionRecord();
        return {record.cameraCount(), record.recorderType(), record.videoStandard()};
    }
    ApplyTracker& applyTracker() override { return tracker; }

    platform::TestWindow window;
    platform::TestWindow main;
    ApplyTracker tracker;
    std::unique_ptr<CWork> work;
};

// One UPDATE of the interval page until the recorder's answer; -1 when it is not accepted.
double updateRound(BenchSession& session, IntervalPageLogic& page, int round)
{
    page.setInterval(SwitchingInterval::Sequence, 1 + round % 99);
    page.userChanged();
    const auto start = Clock::now();
    if (page.update() != PageResult::Sending)
        return -1;
    if (!session.window.pumpUntil([&] { return page.result() != PageResult::Sending; },
                                  std::chrono::duration_cast<std::chrono::milliseconds>(kGiveUp)))
        return -1;
    const double ms = msSince(start);
    return page.result() == PageResult::Complete ? ms : -1;
}

// One clock request until the recorder's answer; -1 when none comes.
double clockRound(BenchSession& session)
{
    const auto start = Clock::now();
    if (session.work->requestClock(TimeRequestMode::Query, SetupTime{}) == 0)
        return -1;
    if (!session.window.pumpUntil([&] { return session.work->recorderTime().year > 1900; },
                                  std::chrono::duration_cast<std::chrono::milliseconds>(kGiveUp)))
        return -1;
    return msSince(start);
}

} // namespace

int main()
{
    NSMGAPI_Initialize();
    dvrsim::SimulatorOptions options;
    options.port = 0;
    options.video = false;
    options.bindAddress = "127.0.0.1";
    dvrsim::Simulator sim(options);
    if (!sim.start()) {
        std::fprintf(stderr, "page_update_bench: %s\n", sim.lastError().c_str());
        return 1;
    }
    int status = 0;
    {
        BenchSession session(sim.port());
        IntervalPageLogic page(session);
        if (!session.logIn() || !page.fill()) {
            std::fprintf(stderr, "page_update_bench: no session with the simulator\n");
            status = 1;
        }
        std::vector<double> updateMs;
        std::vector<double> clockMs;
        // Interleaved, so that load on the machine hits both alike.
        for (int round = 0; status == 0 && round < kRounds; ++round) {
            const double update = updateRound(session, page, round);
            const double clock = clockRound(session);
            if (update < 0 || clock < 0) {
                std::fprintf(stderr, "page_update_bench: round %d got no answer\n", round);
                status = 1;
                break;
            }
            updateMs.push_back(update);
            clockMs.push_back(clock);
        }
        if (status == 0) {
            const double updateMedian = median(updateMs);
            const double clockMedian = median(clockMs);
            std::printf("UPDATE to apply answer (interval page): median %.3f ms of %d\n", updateMedian, kRounds);
            std::printf("clock request to answer (same session): median %.3f ms of %d\n", clockMedian, kRounds);
            std::printf("ratio update / clock: %.2f\n", updateMedian / clockMedian);
        }
    }
    sim.stop();
    NSMGAPI_Uninitialize();
    return status;
}
