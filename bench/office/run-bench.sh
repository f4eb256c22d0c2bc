#!/usr/bin/env bash
# Times pelko-build on generated office packages side by side with a bare repack of the same
# package (Info-ZIP unzip, then zip -r with its default Deflate), and measures pelko-build's
# peak memory. Prints a Markdown table.
#
#   bench/office/run-bench.sh [RUNS]
#
# RUNS timed runs of each command follow one warm-up run; the table shows their median.
# Builds in Release into $PELKO_BENCH_BUILD_DIR (default: build-release beside the sources).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build-release}"
runs="${1:-7}"

for tool in unzip zip /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pelko-build make_office_packages >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/make_office_packages" "$work" >/dev/null

# Milliseconds of one run of the command given as arguments.
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# $1 the package, $2 the project.
pelko_build() {
  rm -f "$work/out"
  "$build/pelko-build" --data-dir "$work/data" --project "$2" --template "$1" --output "$work/out" --seed 1
}

bare_repack() {
  rm -rf "$work/unpacked" "$work/bare.zip"
  unzip -q "$1" -d "$work/unpacked" && (cd "$work/unpacked" && zip -q -r -D "$work/bare.zip" .)
}

# Bytes of the parts pelko-build fills, as they came out.
filled_xml_bytes() {
  unzip -l "$1" | awk '$4 ~ /^word\/document\.xml$|^ppt\/slides\/[^\/]+\.xml$/ { sum += $1 } END { print sum }'
}

# Without answers the engine finds nothing to replace: what is left is unpacking, reading and
# writing the parts, and packing.
: >"$work/empty.pelq"
# Two readings of the fixed start-up: the program alone (`--version`), and a build of an empty
# document (the program and whatever every build loads and sets up, whatever its document).
peak_kb() {
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
startup_kb=$(peak_kb "$build/pelko-build" --version)
rm -f "$work/out"
empty_build_kb=$(peak_kb "$build/pelko-build" --data-dir "$work/data" --project "$work/bench.pelq" \
  --template "$work/docx-empty.docx" --output "$work/out" --seed 1)
echo "Start-up: ${startup_kb} KB (--version), ${empty_build_kb} KB (a build of an empty document)"
echo

echo "| Package | Filled XML | Bare unzip + zip | pelko-build | Ratio | pelko-build, no answers | Ratio | Peak memory | Above --version / filled XML | Above an empty build / filled XML |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for package in docx-1MB.docx docx-10MB.docx pptx-100-slides.pptx pptx-1000-slides.pptx; do
  path="$work/$package"
  pelko_build "$path" "$work/bench.pelq" >/dev/null
  bare_repack "$path" >/dev/null
  # The three commands take turns, so that a change in the machine's load falls on all of them.
  bare_runs=() pelko_runs=() unfilled_runs=()
  for _ in $(seq "$runs"); do
    bare_runs+=("$(time_ms bare_repack "$path")")
    pelko_runs+=("$(time_ms pelko_build "$path" "$work/bench.pelq")")
    unfilled_runs+=("$(time_ms pelko_build "$path" "$work/empty.pelq")")
  done
  bare=$(printf '%s\n' "${bare_runs[@]}" | median)
  pelko=$(printf '%s\n' "${pelko_runs[@]}" | median)
  unfilled=$(printf '%s\n' "${unfilled_runs[@]}" | median)
  pelko_build "$path" "$work/bench.pelq" >/dev/null
  xml=$(filled_xml_bytes "$work/out")
  rm -f "$work/out"
  peak=$(peak_kb "$build/pelko-build" --data-dir "$work/data" --project "$work/bench.pelq" \
    --template "$path" --output "$work/out" --seed 1)
  awk -v p="$package" -v x="$xml" -v b="$bare" -v t="$pelko" -v u="$unfilled" -v m="$peak" \
    -v s="$startup_kb" -v e="$empty_build_kb" 'BEGIN {
    printf "| %s | %.1f MB | %d ms | %d ms | %.2fx | %d ms | %.2fx | %.1f MB | %.1fx | %.1fx |\n",
      p, x / 1048576, b, t, t / b, u, u / b, m / 1024, (m - s) * 1024 / x, (m - e) * 1024 / x }'
done
