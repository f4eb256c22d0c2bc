#!/usr/bin/env bash
# Times pelko-build on DOCX packages of 100,000 and 1,000,000 references (one per paragraph,
# 25 MB and 252 MB of XML, from make_office_packages --growth) and prints the cost per reference
# of each, their ratio, and the peak memory against the filled part. Prints a Markdown table.
#
#   bench/office/run-growth-bench.sh [RUNS]      (default: 5 timed runs after a warm-up)
#
# Builds in Release into $PELKO_BENCH_BUILD_DIR (default: build-release beside the sources).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build-release}"
runs="${1:-5}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pelko-build make_office_packages >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/make_office_packages" "$work" --growth >/dev/null
echo "Processors: $(nproc); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

build_once() {
  rm -f "$work/out"
  "$build/pelko-build" --data-dir "$work/data" --project "$work/bench.pelq" --template "$1" \
    --output "$work/out" --seed 1 >/dev/null
}
time_us() {
  local start end
  start=${EPOCHREALTIME/./}
  build_once "$1"
  end=${EPOCHREALTIME/./}
  echo $((end - start))
}
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
startup_kb=$(/usr/bin/time -f %M "$build/pelko-build" --version 2>&1 >/dev/null | tail -1)

echo "| Package | References | Filled XML | Median ms | ns per reference | Peak memory | Above --version / filled XML |"
echo "|---|---:|---:|---:|---:|---:|---:|"
declare -A per
for case in "docx-100k-references.docx 100000" "docx-1M-references.docx 1000000"; do
  read -r package references <<<"$case"
  build_once "$work/$package"
  times=()
  for _ in $(seq "$runs"); do times+=("$(time_us "$work/$package")"); done
  t=$(printf '%s\n' "${times[@]}" | median)
  xml=$(unzip -l "$work/out" | awk '$4 == "word/document.xml" { print $1 }')
  rm -f "$work/out"
  peak=$(/usr/bin/time -f %M "$build/pelko-build" --data-dir "$work/data" --project "$work/bench.pelq" \
    --template "$work/$package" --output "$work/out" --seed 1 2>&1 >/dev/null | tail -1)
  per[$references]=$(awk -v t="$t" -v r="$references" 'BEGIN { printf "%.1f", t * 1000 / r }')
  awk -v p="$package" -v r="$references" -v x="$xml" -v t="$t" -v n="${per[$references]}" -v m="$peak" -v s="$startup_kb" 'BEGIN {
    printf "| %s | %d | %.1f MB | %.0f | %s | %.1f MB | %.2fx |\n", p, r, x / 1048576, t / 1000, n, m / 1024, (m - s) * 1024 / x }'
done
awk -v a="${per[100000]}" -v b="${per[1000000]}" 'BEGIN { printf "\nCost per reference, 1,000,000 against 100,000: %.2fx\n", b / a }'
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
