// Loading a site registry must be linear in the number of sites: one parse of
// the file, then one hashed lookup per key. This loads a registry of 1,000 and
// of 10,000 sites (eight keys each), reads every key and reports the ratio of
// the two CPU times (about 10 when linear, about 100 when quadratic); CPU time,
// because on a busy machine the wall time of the longer run grows with the load.

#include "bench/common/RegistryKeys.h"
#include "platform/profile/ProfileDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// A registry file of `sites` sites, as the launcher writes it.
std::string registryText(int sites)
{
    std::string text = "[SETUP_INFO]\r\nNUMBER=" + std::to_string(sites + 1) + "\r\n";
    for (int i = 1; i <= sites; ++i) {
        const std::string n = std::to_string(i);
        text += "\r\n[DVR" + n + "]\r\nTYPE=0\r\nIP=10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)
                + "\r\nPORT=50000\r\nID=admin\r\nPWD=pass" + n + "\r\nDDNS_MEMBER=member" + n + "\r\nDDNS_NAME=name" + n
                + "\r\nLOCATION=Site number " + n + "\t\r\n";
    }
    return text;
}

// The files written so far, by number of sites; removed at the end.
std::map<int, fs::path>& registryFiles()
{
    static std::map<int, fs::path> files;
    return files;
}

const fs::path& registryFile(int sites)
{
    auto [it, added] = registryFiles().try_emplace(sites);
    if (added) {
        it->second = fs::temp_directory_path() / ("vordel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(sites) + ".ini");
        std::ofstream(it->second, std::ios::binary) << registryText(sites);
    }
    return it->second;
}

void BM_LoadSiteRegistry(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const fs::path& file = registryFile(sites);
    for (auto _ : state) {
        const platform::ProfileDocument document = platform::ProfileDocument::load(file).value();
        benchmark::DoNotOptimize(vordel::bench::readEveryRegistryKey(document));
    }
    state.counters["sites"] = sites;
}
BENCHMARK(BM_LoadSiteRegistry)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each one's CPU time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [sites, file] : registryFiles())
        fs::remove(file);

    const auto small = reporter.m_times.find("BM_LoadSiteRegistry/1000");
    const auto large = reporter.m_times.find("BM_LoadSiteRegistry/10000");
    if (small == reporter.m_times.end() || large == reporter.m_times.end() || small->second <= 0)
        return 0;
    std::printf("CPU time ratio 10000/1000 sites = %.2f (10 = linear, 100 = quadratic)\n",
                large->second / small->second);
    return 0;
}
