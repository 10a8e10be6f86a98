#pragma once
// The calling thread's CPU time, for benchmarks timed manually on it (the "Cpu" runs): what
// the main thread itself spent, whatever the GL's worker threads and the machine's load did.

#include <ctime>

namespace KovBench
{
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace KovBench
