#!/bin/sh
# Builds the sound generator (tools/sounds) and writes the game's sounds into
# data/Assets/Sounds (Effects and Music). Deterministic: running it again gives the same
# files. Names after the command write only those files.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF -DKOV_BENCHMARKS=OFF
cmake --build "$root/build" --target make_sounds -j "${KOV_JOBS:-6}"
exec "$root/build/make_sounds" "$root/data/Assets/Sounds" "$@"
