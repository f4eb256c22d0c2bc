#!/usr/bin/env bash
# Times one pelko-build --batch of the sample offer letter for ROWS clients against ROWS separate
# pelko-build runs of the same answers and seeds, and the batch at --jobs 1, 2, 4, 8 and the
# number of processors, each set against --jobs 1. Prints a Markdown table.
#
#   bench/batch/run-batch-bench.sh [ROWS] [RUNS]     (default: 1000 rows, 3 timed runs)
#   PELKO_BENCH_SINGLES=0 bench/batch/run-batch-bench.sh 10000 3   # without the separate runs
#   PELKO_BENCH_OUTPUT_DIR=/dev/shm ...    # the batch's documents written there (default: a
#                                          # temporary folder, on the file system of /tmp)
#
# Beside each --jobs N it times the output folder alone (bench/batch/FolderBench.cpp): as many
# files of the documents' size written into one new folder there by N threads, the way a batch
# writes them, with nothing built. No batch into one folder can be faster than that.
#
# Builds in Release into $PELKO_BENCH_BUILD_DIR (default: build-release beside the sources).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build-release}"
rows="${1:-1000}"
runs="${2:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pelko-build format1_sample_edition folder_bench >/dev/null
program="$build/pelko-build"
# The offer letter of the format-1 sample edition the tests keep (tests/fixtures/sample-format1),
# whose questions the table below answers.
data="$build/tests/sample-format1/Contents/Resources/Dorvapp"

work="$(mktemp -d)"
output="$(mktemp -d "${PELKO_BENCH_OUTPUT_DIR:-${TMPDIR:-/tmp}}/pelko-batch.XXXXXX")"
trap 'rm -rf "$work" "$output"' EXIT

# Every question answered by the table; row R's project holds the same answers.
columns=(clientname clientcompany clientcity dateofmeeting projecttitle numberofweeks numberofhours
  numberofrate datestart deliverables milestones signature sendername)
(IFS=,; echo "${columns[*]}") >"$work/clients.csv"
mkdir -p "$work/projects"
for ((row = 1; row <= rows; row++)); do
  values=("Client $row" "Company $((row % 97))" "City $((row % 13))" "3/$((row % 28 + 1))/2026"
    "Project $row" "$((row % 9 + 1))" "20" "$((80 + row % 40))" "4/1/2026"
    "Shop pages\\r\\nOrder tracking" "Design approved\\r\\nShop live" "kind regards" "Jonas Berg")
  line=""
  project=""
  for ((i = 0; i < ${#columns[@]}; i++)); do
    value="${values[$i]}"
    # A line break in a table field is a real one; in a project it is written as \r\n.
    field="${value//\\r\\n/$'\r\n'}"
    line+="${line:+,}\"$field\""
    project+="${columns[$i]}=$value"$'\n'
  done
  printf '%s\n' "$line" >>"$work/clients.csv"
  printf '%s' "$project" >"$work/projects/$row.pelq"
done

template="Offer letter.docx"
ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# The documents of the run before are removed first, outside the time.
batch() {
  "$program" --batch "$work/clients.csv" --data-dir "$data" --template "$template" --jobs "$1" --seed 100 \
    --output-pattern "$output/batch/{row}.docx"
}
singles() {
  rm -rf "$work/single" && mkdir -p "$work/single"
  for ((row = 1; row <= rows; row++)); do
    "$program" --project "$work/projects/$row.pelq" --data-dir "$data" --template "$template" --seed $((100 + row)) \
      --output "$work/single/$row.docx"
  done
}

with_singles="${PELKO_BENCH_SINGLES:-1}"
# The same documents either way (a sample of the rows when the separate runs are left out).
rm -rf "$output/batch"
batch 2 2>/dev/null
if [ "$with_singles" = 0 ]; then
  rows_checked=$((rows < 50 ? rows : 50))
  rm -rf "$work/single" && mkdir -p "$work/single"
  for ((row = 1; row <= rows_checked; row++)); do
    "$program" --project "$work/projects/$row.pelq" --data-dir "$data" --template "$template" --seed $((100 + row)) \
      --output "$work/single/$row.docx"
  done
else
  rows_checked=$rows
  singles
fi
for ((row = 1; row <= rows_checked; row += rows_checked / 10 + 1)); do
  cmp -s <(unzip -p "$output/batch/$row.docx" word/document.xml) <(unzip -p "$work/single/$row.docx" word/document.xml) ||
    { echo "row $row differs between the batch and a single run" >&2; exit 1; }
done

cores=$(nproc)
job_counts=$(printf "%s\n" 1 2 4 8 "$cores" | awk -v c="$cores" '$1 <= c' | sort -un)
document_bytes=$(stat -c %s "$output/batch/1.docx")
echo "Processors: $cores; documents written in $(df --output=fstype "$output" | tail -1) ($output), $document_bytes bytes each"
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A times
for ((run = 1; run <= runs; run++)); do
  [ "$with_singles" = 0 ] || times[single]+="$(ms singles) "
  for jobs in $job_counts; do
    rm -rf "$output/batch"
    times[jobs$jobs]+="$(ms batch "$jobs") "
    rm -rf "$output/folder"
    times[folder$jobs]+="$("$build/bench/folder_bench" "$output/folder" "$rows" "$document_bytes" "$jobs") "
  done
done
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

one=$(tr ' ' '\n' <<<"${times[jobs1]}" | grep . | median)
echo "| $rows documents | median ms | all runs, ms | documents per second | faster than separate runs | speed-up over --jobs 1 | speed-up / jobs | the folder alone, median ms |"
echo "|---|---:|---|---:|---:|---:|---:|---:|"
single=""
if [ "$with_singles" != 0 ]; then
  single=$(tr ' ' '\n' <<<"${times[single]}" | grep . | median)
  echo "| $rows separate pelko-build runs | $single | ${times[single]} | $((rows * 1000 / single)) | 1.0x | | | |"
fi
for jobs in $job_counts; do
  t=$(tr ' ' '\n' <<<"${times[jobs$jobs]}" | grep . | median)
  faster=""
  [ -z "$single" ] || faster=$(awk -v a="$single" -v b="$t" 'BEGIN { printf "%.1fx", a / b }')
  folder=$(tr ' ' '\n' <<<"${times[folder$jobs]}" | grep . | median)
  echo "| one --batch run, --jobs $jobs | $t | ${times[jobs$jobs]} | $((rows * 1000 / t)) | $faster | $(awk -v a="$one" -v b="$t" -v j="$jobs" 'BEGIN { printf "%.2fx | %.2f", a / b, a / b / j }') | $folder |"
done
