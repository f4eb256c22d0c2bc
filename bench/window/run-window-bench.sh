#!/usr/bin/env bash
# How long the window goes without painting while it opens a project with a 50 MB answer, shows
# it, opens the build panel, builds from it and saves it (a plain question), or opens it, is
# refused it at Build and saves it (a date and a number question): the longest stall of the event
# loop in each step, as the window test LargeAnswerTest measures it with a 5 ms timer. The target
# is under 200 ms.
#
#   bench/window/run-window-bench.sh [RUNS]
#
# Runs the test RUNS times (default 3) in the build of $PELKO_BENCH_BUILD_DIR (default: build
# beside the sources, RelWithDebInfo, as the window is shipped) and prints each run's figures,
# "longest stall of step duration" in milliseconds, then the largest stall of all and whether it
# is under the target. Run it on a quiet machine: any other load stretches the stalls.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build}"
runs="${1:-3}"
target=200

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target window_tests >/dev/null

largest=0
for ((run = 1; run <= runs; run++)); do
  output="$(QT_QPA_PLATFORM=offscreen "$build/tests/window_tests" LargeAnswerTest 2>&1)" || {
    echo "$output" | grep -E '^(FAIL|   )' >&2
    exit 1
  }
  while IFS= read -r line; do
    echo "run $run: ${line#*QINFO  : LargeAnswerTest::}"
    for stall in $(echo "${line##*: }" | grep -oE '[0-9]+ of' | grep -oE '[0-9]+'); do
      ((stall > largest)) && largest=$stall
    done
  done < <(echo "$output" | grep 'stalls in ms')
done
echo "largest stall: $largest ms (target: under $target ms; load average $(cut -d' ' -f1-3 /proc/loadavg))"
((largest < target))
