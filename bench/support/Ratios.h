#pragma once
// Every benchmark executable ends with one line per comparison:
//   ratio NAME VALUE
// where VALUE is our time over the baseline's time, both measured in the same run
// (below 1 means we are faster). Times are wall-clock, or, for a comparison declared on
// CPU time, the CPU time of the thread that ran the benchmark (single-threaded work on a
// shared, loaded machine, where waiting for a core is no part of the work).

#include <string>
#include <vector>

namespace KovBench
{
// Compare two benchmark runs by their full names (with arguments, e.g. "BM_Sap/2000").
// The ratio is printed after every benchmark has run; a pair whose runs were filtered
// out prints nothing.
void CompareRuns(const std::string& name, const std::string& oursRun,
                 const std::string& baselineRun);

// The same on the thread's CPU time.
void CompareRunsCpu(const std::string& name, const std::string& oursRun,
                    const std::string& baselineRun);

// Compare one run against the fastest of several baseline runs (those filtered out are
// ignored; nothing is printed when none of them ran).
void CompareRunsBest(const std::string& name, const std::string& oursRun,
                     const std::vector<std::string>& baselineRuns);

// A check that failed before timing (the two sides computed different results): the
// message is printed with the results and the executable exits non-zero. A run skipped
// with an error (State::SkipWithError) counts as a failed check too.
void ReportFailure(const std::string& message);

// A ratio computed by the benchmark itself (for measurements outside Google Benchmark's
// timing loop, such as a frame rate).
void ReportRatio(const std::string& name, double value);

struct RatioRegistrar
{
    RatioRegistrar(const char* name, const char* ours, const char* baseline)
    {
        CompareRuns(name, ours, baseline);
    }
};
} // namespace KovBench

#define KOV_BENCH_CONCAT_INNER(a, b) a##b
#define KOV_BENCH_CONCAT(a, b) KOV_BENCH_CONCAT_INNER(a, b)
#define KOV_BENCH_RATIO(name, ours, baseline)                                                      \
    static KovBench::RatioRegistrar KOV_BENCH_CONCAT(kovRatio_, __LINE__)(name, ours, baseline)
#define KOV_BENCH_RATIO_CPU(name, ours, baseline)                                                  \
    static const bool KOV_BENCH_CONCAT(kovRatio_, __LINE__) =                                      \
        (KovBench::CompareRunsCpu(name, ours, baseline), true)
