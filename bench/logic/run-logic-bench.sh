#!/usr/bin/env bash
# Times pelko-build on templates with blocks (an edition with edition_format=2) as whole
# processes, beside the same documents without logic, and docxtemplater 3.71.1 rendering and
# zipping the same content in one warm Node process. Prints Markdown tables.
#
#   bench/logic/run-logic-bench.sh [RUNS]
#
# RUNS timed runs of each pelko-build command follow one warm-up; the table shows their median
# (all commands take turns, so a change in the machine's load falls on each). Builds in Release
# into $PELKO_BENCH_BUILD_DIR (default: build-release beside the sources); docxtemplater is
# installed from the npm registry into bench/logic/node_modules.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build-release}"
runs="${1:-11}"

for tool in node npm python3 unzip /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pelko-build >/dev/null
(cd "$here" && npm install --no-audit --no-fund --silent >/dev/null)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/make_logic_templates.py" "$work"

# name, edition folder, project, template
cases=(
  "blocks|data|blocks.pelq|blocks.docx"
  "blocks without logic|plain|blocks.pelq|blocks.docx"
  "table, 10,000 rows|data|table-10000.pelq|table.docx"
  "table without logic, 10,000 rows|plain|table-10000.pelq|table.docx"
  "table, 100,000 rows|data|table-100000.pelq|table.docx"
)

run_case() {
  IFS='|' read -r _ data project template <<<"$1"
  "$build/pelko-build" --data-dir "$work/$data" --project "$work/$project" --template "$template" \
    --output "$work/out-$2.docx" --seed 1 >/dev/null
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A times
for index in "${!cases[@]}"; do run_case "${cases[$index]}" "$index"; done # warm-up
for ((run = 0; run < runs; ++run)); do
  for index in "${!cases[@]}"; do
    start=$(date +%s%N)
    run_case "${cases[$index]}" "$index"
    end=$(date +%s%N)
    times[$index]+="$(((end - start) / 10000)) "
  done
done

echo "| Build (pelko-build, whole process) | Median ms | Fastest ms | Filled XML | Peak memory | Peak / filled XML |"
echo "|---|---:|---:|---:|---:|---:|"
for index in "${!cases[@]}"; do
  IFS='|' read -r name data project template <<<"${cases[$index]}"
  median_ms=$(tr ' ' '\n' <<<"${times[$index]}" | grep . | median | awk '{ printf "%.1f", $1 / 100 }')
  fastest_ms=$(tr ' ' '\n' <<<"${times[$index]}" | grep . | sort -n | head -1 | awk '{ printf "%.1f", $1 / 100 }')
  xml=$(unzip -p "$work/out-$index.docx" word/document.xml | wc -c)
  peak_kb=$(/usr/bin/time -f %M "$build/pelko-build" --data-dir "$work/$data" --project "$work/$project" \
    --template "$template" --output "$work/peak.docx" --seed 1 2>&1 >/dev/null | tail -1)
  awk -v n="$name" -v m="$median_ms" -v f="$fastest_ms" -v x="$xml" -v p="$peak_kb" \
    'BEGIN { printf "| %s | %s | %s | %.1f MB | %.1f MB | %.1fx |\n", n, m, f, x / 1e6, p / 1024, p * 1024 / x }'
done
echo
echo "docxtemplater 3.71.1, render and zip in a warm Node process (median of $runs after 3 warm-ups):"
echo
node "$here/docxtemplater-bench.js" "$work" "$runs" |
  awk -F'\t' 'NR == 1 { print "| " $1 " | " $2 " | " $3 " | " $4 " |"; print "|---|---:|---:|---:|"; next }
              { print "| " $1 " | " $2 " | " $3 " | " $4 " |" }'
