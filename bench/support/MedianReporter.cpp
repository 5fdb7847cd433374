/*
 * Keeps the median counters of benchmark runs for later lookup, and starts the library with
 * interleaved repetitions. ReportRuns fills a map keyed by function name, arguments and counter
 * name, which median and argumentsOf then read.
 */
#include "bench/support/MedianReporter.h"

namespace vordel::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Only the error-free median aggregate is kept; iteration runs and other aggregates are
        // skipped.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
            continue;
        for (const auto& [name, counter] : run.counters)
            m_medians[run.run_name.function_name][run.run_name.args][name] = counter.value;
    }
}

std::optional<double> MedianReporter::median(const std::string& function, const std::string& args,
                                             const std::string& counter) const
{
    const auto byFunction = m_medians.find(function);
    // Any missing level gives nullopt, so a benchmark that errored or was never repeated has no
    // median.
    if (byFunction == m_medians.end())
        return std::nullopt;
    const auto byArgs = byFunction->second.find(args);
    if (byArgs == byFunction->second.end())
        return std::nullopt;
    const auto value = byArgs->second.find(counter);
    if (value == byArgs->second.end())
        return std::nullopt;
    return value->second;
}

std::vector<std::string> MedianReporter::argumentsOf(const std::string& function) const
{
    std::vector<std::string> arguments;
    if (const auto found = m_medians.find(function); found != m_medians.end())
        for (const auto& [args, counters] : found->second)
            arguments.push_back(args);
    return arguments;
}

void initializeInterleaved(int argc, char** argv, const std::vector<std::string>& defaults)
{
    // The library may keep pointers into the arguments: they live as long as the program.
    static std::vector<std::string> flags;
    flags = {"--benchmark_enable_random_interleaving=true"};
    flags.insert(flags.end(), defaults.begin(), defaults.end());
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    std::vector<char*> added;
    for (std::string& flag : flags)
        added.push_back(flag.data());
    // Going right after the program name lets command-line flags come later and win; with argc 0
    // they go first.
    args.insert(args.begin() + (argc > 0 ? 1 : 0), added.begin(), added.end());
    int count = static_cast<int>(args.size());
    // The count leaves out this terminating null, as with argv.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}

} // namespace vordel::bench
