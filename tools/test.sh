#!/bin/sh
# Installs what is missing, checks that the folders depend one way and that the changed
# lines follow the naming rule, builds the sanitizer test tree and runs every test; then
# builds the optimised tree with the benchmarks and runs each benchmark once, briefly: every
# benchmark checks that both sides of its comparisons compute the same result before it
# times them, and exits non-zero when they do not.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KOV_JOBS:-$(nproc)}
"$root/tools/install-deps.sh"
python3 "$root/tools/check_folder_graph.py"

cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_SANITIZE=ON \
    -DKOV_BENCHMARKS=OFF
python3 "$root/tools/check_naming.py" build-test
cmake --build "$root/build-test" -j "$jobs"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF
cmake --build "$root/build" -j "$jobs"
for bench in "$root/build/bench/"bench_*; do
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0.01
done
