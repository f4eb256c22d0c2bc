#!/usr/bin/env bash
# Times pelko-build --check and --repair-template on templates that used to cost them far more
# than their size, and measures the peak memory of two builds (the values shorten the text in
# one, lengthen it in the other), a check and a repair of a template whose word/document.xml is
# MEGABYTES MiB. Prints Markdown tables.
#
#   bench/checker/run-checker-bench.sh [RUNS] [MEGABYTES]
#
# RUNS timed runs of each command (default 3) follow one warm-up run; the table shows their
# median and every run. MEGABYTES defaults to 500; each large command runs once, one at a time.
# Builds in Release into $PELKO_BENCH_BUILD_DIR (default: build-release beside the sources).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build-release}"
runs="${1:-3}"
megabytes="${2:-500}"

command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time is missing: run scripts/setup" >&2; exit 1; }
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target pelko-build make_checker_packages >/dev/null
program="$build/pelko-build"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/make_checker_packages" "$work" "$megabytes" >/dev/null

# Runs the command given as arguments; findings (exit status 5) are what a check reports, any
# other failure stops the benchmark.
run() {
  local status=0
  "$@" >/dev/null 2>&1 || status=$?
  if [[ $status -ne 0 && $status -ne 5 ]]; then
    echo "failed ($status): $*" >&2
    exit 1
  fi
}

time_ms() {
  local start end
  start=$(date +%s%N)
  run "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

check() { run "$program" --check --data-dir "$work/data" "$1"; }
repair() { run "$program" --repair-template "$1" "$work/repaired.docx" --data-dir "$work/data"; }

part_bytes() { unzip -p "$1" word/document.xml | wc -c; }

echo "| Template | word/document.xml | Command | Median ms | All runs, ms |"
echo "|---|---:|---|---:|---|"
for name in nested split; do
  package="$work/$name.docx"
  size=$(part_bytes "$package")
  for command in check repair; do
    "$command" "$package" # warm-up
    times=()
    for ((i = 0; i < runs; ++i)); do
      times+=("$(time_ms "$command" "$package")")
    done
    middle=$(printf '%s\n' "${times[@]}" | median)
    printf '| %s.docx | %s bytes | --%s | %s | %s |\n' "$name" "$size" \
      "$([[ $command == check ]] && echo check || echo repair-template)" "$middle" \
      "$(IFS=/; echo "${times[*]}" | sed 's|/| / |g')"
  done
done

# Peak resident memory (kB) and wall-clock seconds of one run.
measure() {
  local report="$work/time.txt" status=0
  /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1 || status=$?
  if [[ $status -ne 0 && $status -ne 5 ]]; then
    echo "failed ($status): $*" >&2
    exit 1
  fi
  local rss elapsed
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$report")
  echo "$rss $elapsed"
}

large="$work/large.docx"
part=$(part_bytes "$large")
read -r start _ < <(measure "$program" --version)
echo
echo "Start-up (pelko-build --version): $((start / 1024)) MB. large.docx: $(($(stat -c %s "$large") / 1024)) KB, word/document.xml $((part / 1048576)) MiB."
echo
echo "| Command on large.docx | Wall clock | Peak memory | Above start-up / part |"
echo "|---|---:|---:|---:|"
# The answer of bench.pelq is shorter than its reference, so that build's text shrinks; a
# 39-character answer makes the text 13% longer, which a build must lengthen where it lies.
printf 'clientname=%s\n' "Annabelle Leonora Fitzgerald-Whitmore I" >"$work/longer.pelq"
declare -A commands=(
  [build]="$program --data-dir $work/data --project $work/bench.pelq --template $large --output $work/built.docx"
  [growing-build]="$program --data-dir $work/data --project $work/longer.pelq --template $large --output $work/built.docx"
  [check]="$program --check --data-dir $work/data $large"
  [repair]="$program --repair-template $large $work/repaired.docx --data-dir $work/data"
)
for command in build growing-build check repair; do
  # shellcheck disable=SC2086 # the paths hold no blanks (mktemp)
  read -r rss elapsed < <(measure ${commands[$command]})
  ratio=$(awk -v r="$rss" -v s="$start" -v p="$part" 'BEGIN { printf "%.2fx", (r - s) * 1024 / p }')
  printf '| %s | %s | %s MB | %s |\n' "$command" "$elapsed" "$((rss / 1024))" "$ratio"
done
