#!/bin/sh
# Installs what is missing, checks that the folders depend one way and that the changed
# lines follow the naming rule, builds the sanitizer test tree and runs every test; then
# builds the optimised tree with the benchmarks and the tests (so that they keep compiling)
# and runs each benchmark once, briefly: every benchmark checks that both sides of its
# comparisons compute the same result before it times them, and exits non-zero when they do
# not; then the same tests built by Clang, and every fuzz target for KOV_FUZZ_SECONDS (60) at
# once.
# KOV_PRUNE_TREES=1 (set by CI) removes each build tree once its stage has passed: the three
# trees together outgrow the disk of a small machine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KOV_JOBS:-$(nproc)}
prune=${KOV_PRUNE_TREES:-0}
disk() { df -h "$root" | tail -n 1 | awk '{print "== disk: " $4 " free"}'; }
done_with() { if [ "$prune" = 1 ]; then rm -rf "$1"; disk; fi; }
disk
"$root/tools/install-deps.sh"
python3 "$root/tools/check_folder_graph.py"

cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_SANITIZE=ON \
    -DKOV_BENCHMARKS=OFF
python3 "$root/tools/check_naming.py" build-test
cmake --build "$root/build-test" -j "$jobs"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A test that needs a display fails here when none can be had, instead of skipping.
export KOV_REQUIRE_DISPLAY=1
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"
done_with "$root/build-test"

# The optimised tree builds the tests too (not run: warnings that only -O3 raises show
# here) and the benchmarks, each run once.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=ON
cmake --build "$root/build" -j "$jobs"
for bench in "$root/build/bench/"bench_*; do
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0.01
done
done_with "$root/build"

# Clang: the sanitizer tests again (its UndefinedBehaviorSanitizer is wider than GCC's), and
# the fuzz targets, which need its libFuzzer.
if command -v clang++ > /dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-clang" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_SANITIZE=ON -DKOV_BENCHMARKS=OFF -DKOV_FUZZ=ON
    cmake --build "$root/build-clang" -j "$jobs"
    # The real-window tests ran in the GCC tree; here the rest runs under Clang's sanitizers.
    ctest --test-dir "$root/build-clang" --output-on-failure -j "$jobs" -LE e2e
    "$root/tools/run_fuzzers.sh" "$root/build-clang"
else
    echo "clang++ is not installed: the Clang tests and the fuzz targets do not run" >&2
    exit 1
fi
