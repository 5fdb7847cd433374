// A push of the schedule and buzzer pages to 50 simulated recorders on
// loopback with --jobs 1 against --jobs 16, in the same run. Every push
// changes every recorder (two documents take turns), so each one logs in,
// reads the menu, writes and waits for the applies.

#include "configtool/ConfigDocument.h"
#include "configtool/Push.h"
#include "configtool/SiteAddress.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

using namespace vordel::configtool;

namespace {

// Each iteration covers this many recorders, and BM_Push counts this many success lines from every
// push before it accepts the timing.
constexpr int kRecorders = 50;

// Built once and shared by both job counts: the simulators, one site per simulator, and two
// document files. turn is never reset, so the document alternates across every iteration of every
// repetition.
struct Farm {
    std::vector<std::unique_ptr<dvrsim::Simulator>> sims;
    std::vector<SiteAddress> sites;
    std::filesystem::path folder;
    std::string documents[2];
    int turn = 0;

    Farm()
    {
        // The process id in the folder name keeps concurrent runs apart; the destructor removes
        // the whole folder.
        folder = std::filesystem::temp_directory_path() / ("configtool-push-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kRecorders; ++i) {
            dvrsim::SimulatorOptions options;
            // Port 0 lets each simulator take a free port, which port() reads back for the site
            // address.
            options.port = 0;
            options.video = false;
            sims.push_back(std::make_unique<dvrsim::Simulator>(options));
            // A failed start is only logged; construction goes on with the other recorders.
            if (!sims.back()->start())
                std::fprintf(stderr, "simulator %d: %s\n", i, sims.back()->lastError().c_str());
            SiteAddress site = *SiteAddress::parse("admin@127.0.0.1:" + std::to_string(sims.back()->port())).site;
            site.password = "1234";
            sites.push_back(site);
        }
        // Two documents that differ on both pages, made from the first recorder's sections.
        for (int k = 0; k < 2; ++k) {
            MenuSnapshot snapshot;
            snapshot.profile = {1, 16, 0};
            // The sections are copied from recorder 0's live menu, so both documents start from
            // contents a recorder really holds.
            for (std::uint32_t number : {2u, 3u, 4u, 5u, 13u, 14u, 15u, 17u, 18u, 19u})
                snapshot.sections[number] = *sims[0]->recorder()->menu().section(number);
            // Bytes 1 to 24 of section 4 become 5 in document 0 and 1 in document 1, and byte 24
            // of section 15 becomes 0 or 1, so the documents differ on both pages and switching
            // between them forces every push to write.
            std::fill_n(snapshot.sections[4].begin() + 1, 24, static_cast<std::uint8_t>(k == 0 ? 5 : 1));
            snapshot.sections[15][24] = static_cast<std::uint8_t>(k);
            documents[k] = (folder / ("doc" + std::to_string(k) + ".json")).string();
            std::string error;
            ConfigDocument(snapshot, {}).save(documents[k], error);
        }
    }
    // Runs at static destruction, after main has returned.
    ~Farm()
    {
        for (auto& sim : sims)
            sim->stop();
        std::filesystem::remove_all(folder);
    }
};

// Function-local static: built on the first BM_Push call, after main has initialised the link
// library, and destroyed at exit.
Farm& farm()
{
    static Farm instance;
    return instance;
}

void BM_Push(benchmark::State& state)
{
    Farm& recorders = farm();
    PushRequest request;
    request.sites = recorders.sites;
    request.pages = "schedule,buzzer";
    // range(0) is the --jobs value, 1 or 16 as main registers it.
    request.jobs = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        // turn++ % 2 gives document 0, then 1, then 0 again, so each push differs from what every
        // recorder last received.
        request.documentPath = recorders.documents[recorders.turn++ % 2];
        std::ostringstream out;
        std::ostringstream err;
        // Empty input: the push gets no interactive answers.
        std::istringstream in;
        ToolIo io{out, err, in};
        const int status = runPush(request, io);
        // Every recorder must have taken both pages, or the timing means nothing.
        std::size_t written = 0;
        // Each search starts one character past the last hit; fifty recorders that all succeed
        // give fifty.
        for (std::size_t at = out.str().find(": ok, 2 page(s) written"); at != std::string::npos;
             at = out.str().find(": ok, 2 page(s) written", at + 1))
            ++written;
        // A nonzero status or any shortfall in success lines ends the benchmark, with the combined
        // output as the error text.
        if (status != 0 || written != kRecorders) {
            state.SkipWithError(("push failed: " + out.str() + err.str()).c_str());
            return;
        }
    }
    state.counters["recorders"] = kRecorders;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Only error-free median aggregates are kept; run_name.args holds the Arg as text, such as
        // "16", which stoll turns into the map key.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                m_medianMs[std::stoll(run.run_name.args)] = run.GetAdjustedRealTime();
    }
    std::map<long long, double> m_medianMs;  // jobs -> median wall time of one push (ms)
};

} // namespace

int main(int argc, char** argv)
{
    // The link library is initialised before any push and released after every benchmark has
    // finished.
    NSMGAPI_Initialize();
    // Two pushes per repetition, so each repetition uses both documents; five repetitions produce
    // the median the reporter keeps.
    for (const std::int64_t jobs : {1, 16})
        benchmark::RegisterBenchmark("BM_Push50", BM_Push)->Arg(jobs)->UseRealTime()->Unit(benchmark::kMillisecond)
            ->Repetitions(5)->Iterations(2);
    // argv entries must be writable char pointers, hence a static array that outlives args;
    // interleaving mixes the repetitions of jobs 1 and 16.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    // With argc 0 there is no program name to skip, so the flag goes first.
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = static_cast<int>(args.size());
    // The trailing null keeps the argv[argc] == nullptr convention; count leaves it out.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // operator[] yields 0 for a missing median, such as after a failed push, and the check below
    // then prints nothing.
    const double one = reporter.m_medianMs[1];
    const double sixteen = reporter.m_medianMs[16];
    // For example, 6000 ms with --jobs 1 and 600 ms with --jobs 16 print a speed-up of 10.0x.
    if (one > 0 && sixteen > 0)
        std::printf("push to %d recorders: --jobs 1 %.0f ms, --jobs 16 %.0f ms, speed-up jobs16/jobs1 = %.1fx\n",
                    kRecorders, one, sixteen, one / sixteen);
    NSMGAPI_Uninitialize();
    return 0;
}
