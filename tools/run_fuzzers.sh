#!/bin/sh
# Runs every fuzz target of a KOV_FUZZ build (fuzz_* under <build>/tests/fuzz) at once, each
# for KOV_FUZZ_SECONDS seconds (60 unless set), on a copy of its corpus in the build tree and
# its committed seeds and reproducers (tests/fuzz/corpus/<name>). Fails when any target
# reports a crash, a hang (an input over 10 s), running out of memory or a sanitizer report;
# the finding is kept as <build>/fuzz-artifacts/<name>-crash-... (see tests/fuzz/README.md).
#   tools/run_fuzzers.sh <build dir>
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${KOV_FUZZ_SECONDS:-60}
work="$build/fuzz-work"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"

pids=""
names=""
for target in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=${target##*/fuzz_}
    seeds="$root/tests/fuzz/corpus/$name"
    if [ ! -d "$seeds" ]; then
        echo "fuzz_$name has no seeds in tests/fuzz/corpus/$name" >&2
        exit 1
    fi
    mkdir -p "$work/$name"
    # The system's own libraries keep some memory to the end; that is no finding.
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
        "$work/$name" "$seeds" > "$work/$name.log" 2>&1 &
    pids="$pids $!"
    names="$names $name"
done
if [ -z "$names" ]; then
    echo "no fuzz targets in $build/tests/fuzz" >&2
    exit 1
fi

status=0
set -- $names
for pid in $pids; do
    name=$1
    shift
    if wait "$pid"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || true)
        echo "fuzz_$name: no finding in ${seconds}s (${runs:-?} inputs)"
    else
        status=1
        echo "fuzz_$name: FINDING (log: $work/$name.log)" >&2
        tail -n 40 "$work/$name.log" >&2
    fi
done
exit $status
