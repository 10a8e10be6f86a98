// Shared entry point of the bench_* executables: runs the benchmarks with the console
// reporter, remembers each run's time per iteration and prints the declared ratios last.
// A failed check (ReportFailure, or a run skipped with an error) makes it exit with 1, so
// a mismatch between the two sides of a comparison fails the test script.

#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace KovBench
{
namespace
{
// One declared ratio. The run names are looked up verbatim in the reporter's maps, so they must
// carry every suffix the library adds, such as "/real_time" or "/manual_time".
struct Comparison
{
    std::string name, ours;
    std::vector<std::string> baselines;
    bool cpu = false;
};

// The vector is built on first call because the ratio macros register from static initialisers in
// other source files, before main; a namespace-scope vector might not be constructed yet at that
// point.
std::vector<Comparison>& Comparisons()
{
    static std::vector<Comparison> comparisons;
    return comparisons;
}

std::vector<std::string>& Failures()
{
    static std::vector<std::string> failures;
    return failures;
}

std::vector<std::pair<std::string, double>>& DirectRatios()
{
    static std::vector<std::pair<std::string, double>> ratios;
    return ratios;
}

// Console output as usual, plus the adjusted real time of every run in nanoseconds.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> Times, CpuTimes;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // A run that ended in an error gets no entry in either map, so a ratio that needs it
            // finds no time and is left out, while the failure itself sets the exit code.
            if (run.error_occurred)
            {
                Failures().push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            // Aggregates such as mean or median are not recorded. Repetitions share one name, so
            // the last one's time is kept.
            if (run.run_type != Run::RT_Iteration)
            {
                continue;
            }
            // Adjusted times come in the run's own unit, and two compared runs may use different
            // ones. For milliseconds the multiplier is 1e3, so the factor is 1e6 and 2.5 ms is
            // stored as 2,500,000.
            const double toNanoseconds = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Times[run.benchmark_name()] = run.GetAdjustedRealTime() * toNanoseconds;
            CpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime() * toNanoseconds;
        }
    }
};
} // namespace

void CompareRuns(const std::string& name, const std::string& oursRun,
                 const std::string& baselineRun)
{
    Comparisons().push_back({name, oursRun, {baselineRun}});
}

void CompareRunsCpu(const std::string& name, const std::string& oursRun,
                    const std::string& baselineRun)
{
    Comparisons().push_back({name, oursRun, {baselineRun}, true});
}

void CompareRunsBest(const std::string& name, const std::string& oursRun,
                     const std::vector<std::string>& baselineRuns)
{
    Comparisons().push_back({name, oursRun, baselineRuns});
}

void ReportFailure(const std::string& message)
{
    Failures().push_back(message);
}

void ReportRatio(const std::string& name, double value)
{
    DirectRatios().emplace_back(name, value);
}
} // namespace KovBench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    KovBench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::fflush(stdout);
    for (const auto& [name, value] : KovBench::DirectRatios())
    {
        std::printf("ratio %s %.4f\n", name.c_str(), value);
    }
    for (const KovBench::Comparison& comparison : KovBench::Comparisons())
    {
        const std::map<std::string, double>& times =
            comparison.cpu ? reporter.CpuTimes : reporter.Times;
        auto ours = times.find(comparison.ours);
        // Zero means no baseline found yet, which is why times of zero are passed over. Baselines
        // of 400, 250 and 300 ns leave 250; with ours at 200 ns the printed ratio is 0.8000.
        double best = 0.0;
        for (const std::string& name : comparison.baselines)
        {
            auto baseline = times.find(name);
            if (baseline != times.end() && baseline->second > 0.0 &&
                (best == 0.0 || baseline->second < best))
            {
                best = baseline->second;
            }
        }
        // Reached when our run or all its baselines were filtered out, failed or match no recorded
        // name.
        if (ours == times.end() || best <= 0.0)
        {
            continue;
        }
        std::printf("ratio %s %.4f\n", comparison.name.c_str(), ours->second / best);
    }
    for (const std::string& failure : KovBench::Failures())
    {
        std::printf("check failed: %s\n", failure.c_str());
    }
    return KovBench::Failures().empty() ? 0 : 1;
}
