#!/bin/sh
# Installs what is missing, builds the game and starts it in data/, the folder that
# holds "Game Data" and "Assets" (Errors.txt and Screenshots are written there too).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF -DKOV_BENCHMARKS=OFF
cmake --build "$root/build" --target kov -j "$(nproc)"
cd "$root/data"
exec "$root/build/kov" "$@"
