#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vordel::bench {

// Prints the runs as usual and keeps each benchmark's processor time per
// iteration (the median when repetitions are asked for), so that main() can
// print ratios of a measured run against its baseline from the same process.
// Processor time, not wall time: on a shared machine the wall clock also
// counts other people's work.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // A run's median aggregate comes after its repetitions and replaces them.
            if (run.run_type == Run::RT_Iteration
                || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                m_times[key(run)] = run.GetAdjustedCPUTime();
        }
    }

    // measured / baseline, or 0 when either is missing.
    double ratio(const std::string& measured, const std::string& baseline) const
    {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(baseline);
        return m == m_times.end() || b == m_times.end() || b->second <= 0 ? 0.0 : m->second / b->second;
    }

    void printRatio(const char* label, const std::string& measured, const std::string& baseline) const
    {
        std::printf("%s: %s / %s = %.2f\n", label, measured.c_str(), baseline.c_str(), ratio(measured, baseline));
    }

private:
    // The benchmark's name and arguments, without the repetition count.
    static std::string key(const Run& run)
    {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }

    std::map<std::string, double> m_times;
};

// Runs the benchmarks the command line asks for with a RatioReporter, then
// hands it to `report` for the ratios.
inline int runWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& report)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    report(reporter);
    return 0;
}

} // namespace vordel::bench
