#!/bin/sh
# Measures the game's main-thread CPU time at its frame cap: starts the game on a virtual X
# display with the renderer's test scene (KOV_TEST_SCENE=1), lets it settle, then reads the
# main thread's user and system time (/proc/PID/task/PID/stat, in clock ticks) over a window
# of wall time, and prints it as a share of one core. The game and the display are ended on
# every path.
#
#   tools/measure_main_thread_cpu.sh [path/to/kov] [seconds]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/kov}")
window=${2:-10}
settle=5

display=:$(( ( $$ % 400 ) + 500 ))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
sleep 1

cd "$root/data"
DISPLAY=$display KOV_TEST_SCENE=1 ALSOFT_DRIVERS=null "$game" >/dev/null 2>&1 &
game_pid=$!
sleep "$settle"
if [ ! -e "/proc/$game_pid/task/$game_pid/stat" ]; then
    echo "the game did not keep running" >&2
    exit 1
fi

ticks() {
    # Fields 14 and 15 of the thread's stat line: user and system time. The command name
    # (field 2) is in parentheses and has no spaces here.
    awk '{ print $14 + $15 }' "/proc/$game_pid/task/$game_pid/stat"
}
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$window"
after=$(ticks)
end=$(date +%s.%N)
awk -v a="$after" -v b="$before" -v s="$start" -v e="$end" -v hz="$hz" 'BEGIN {
    cpu = (a - b) / hz; wall = e - s;
    printf "main thread: %.2f s of CPU in %.2f s: %.1f%% of a core\n", cpu, wall, 100 * cpu / wall }'
