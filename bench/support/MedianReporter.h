#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vordel::bench {

// Prints the runs as usual and keeps the median of every counter of every
// repeated benchmark, by its function name and arguments ("" when it has none).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    std::optional<double> median(const std::string& function, const std::string& args,
                                 const std::string& counter) const;
    // The arguments `function` ran with, each with medians.
    std::vector<std::string> argumentsOf(const std::string& function) const;

private:
    // function -> arguments -> counter -> median
    std::map<std::string, std::map<std::string, std::map<std::string, double>>> m_medians;
};

// Initialises the benchmark library with the repetitions of all benchmarks
// interleaved, so that load elsewhere on the machine hits every benchmark
// alike, and with `defaults` (flags such as "--benchmark_repetitions=5");
// flags given on the command line come later and win.
void initializeInterleaved(int argc, char** argv, const std::vector<std::string>& defaults = {});

} // namespace vordel::bench
