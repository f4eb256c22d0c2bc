#!/usr/bin/env bash
# Times pelko-build on generated office packages side by side with a bare repack of the same
# package (Info-ZIP unzip, then zip -r with its default Deflate) and with docxtemplater filling
# the same package in a warm Node process, and measures pelko-build's peak memory. Prints a
# Markdown table.
#
#   bench/office/run-bench.sh [RUNS]
#   PELKO_BENCH_CPUS=0,1 bench/office/run-bench.sh [RUNS]    # every command on those processors
#
# RUNS timed runs of each command follow one warm-up run; the table shows their median.
# Builds in Release into $PELKO_BENCH_BUILD_DIR (default: build-release beside the sources).
# docxtemplater (bench/logic/package.json) is installed from the npm registry into
# bench/logic/node_modules; without node and npm its column stays empty.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PELKO_BENCH_BUILD_DIR:-$root/build-release}"
runs="${1:-7}"

for tool in unzip zip /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pelko-build make_office_packages >/dev/null
docxtemplater=""
if command -v node >/dev/null && command -v npm >/dev/null &&
  (cd "$root/bench/logic" && npm install --no-audit --no-fund --silent >/dev/null 2>&1); then
  docxtemplater=yes
fi

# The whole script on the processors asked for (every command it starts inherits them), or on
# all of them.
if [ -n "${PELKO_BENCH_CPUS:-}" ] && [ -z "${PELKO_BENCH_PINNED:-}" ]; then
  PELKO_BENCH_PINNED=1 exec taskset -c "$PELKO_BENCH_CPUS" "$0" "$@"
fi
echo "Processors: $(nproc) of $(nproc --all)${PELKO_BENCH_CPUS:+ (taskset -c $PELKO_BENCH_CPUS)}${PELKO_BENCH_COMMANDS_ONLY:+; commands timed alone}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/make_office_packages" "$work" >/dev/null

# Microseconds of one run of the command given as arguments (the shell's own clock: reading it
# starts no process).
time_us() {
  local start end
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null
  end=${EPOCHREALTIME/./}
  echo $((end - start))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Each command is timed with the removal of what it made before (rm, a process of its own), as
# the figures in bench/README.md and the issues always were; PELKO_BENCH_COMMANDS_ONLY=1 times the
# commands alone, which on a document of a few kilobytes leaves two small C programs against the
# start of a Qt program.
commands_only="${PELKO_BENCH_COMMANDS_ONLY:-}"

# $1 the package, $2 the project.
pelko_build() {
  [ -n "$commands_only" ] || rm -f "$work/out"
  "$build/pelko-build" --data-dir "$work/data" --project "$2" --template "$1" --output "$work/out" --seed 1
}

# $1 the package, $2 a name of its own for this run.
bare_repack() {
  local unpacked="$work/unpacked" packed="$work/bare.zip"
  if [ -n "$commands_only" ]; then
    unpacked="$work/unpacked-$2" packed="$work/bare-$2.zip"
  else
    rm -rf "$unpacked" "$packed"
  fi
  unzip -q "$1" -d "$unpacked" && cd "$unpacked" && zip -q -r -D "$packed" . && cd "$work"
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

packages=(docx-10KB.docx docx-1MB.docx docx-10MB.docx pptx-100-slides.pptx pptx-1000-slides.pptx)
# docxtemplater in one warm Node process (its start not counted), median of RUNS after two renders.
declare -A warm
if [ -n "$docxtemplater" ]; then
  while IFS=$'\t' read -r name median _; do warm[$name]=$median; done < <(
    node "$root/bench/office/docxtemplater-office.js" "$work" "$runs" "${packages[@]}")
fi

echo "| Package | Filled XML | Bare unzip + zip | pelko-build | Ratio | docxtemplater, warm | pelko-build, no answers | Ratio | Peak memory | Above --version / filled XML | Above an empty build / filled XML |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for package in "${packages[@]}"; do
  path="$work/$package"
  pelko_build "$path" "$work/bench.pelq" >/dev/null
  bare_repack "$path" warm >/dev/null
  # The three commands take turns, so that a change in the machine's load falls on all of them.
  bare_runs=() pelko_runs=() unfilled_runs=()
  for run in $(seq "$runs"); do
    bare_runs+=("$(time_us bare_repack "$path" "$run")")
    pelko_runs+=("$(time_us pelko_build "$path" "$work/bench.pelq")")
    unfilled_runs+=("$(time_us pelko_build "$path" "$work/empty.pelq")")
  done
  rm -rf "$work"/unpacked-* "$work"/bare-*.zip
  bare=$(printf '%s\n' "${bare_runs[@]}" | median)
  pelko=$(printf '%s\n' "${pelko_runs[@]}" | median)
  unfilled=$(printf '%s\n' "${unfilled_runs[@]}" | median)
  pelko_build "$path" "$work/bench.pelq" >/dev/null
  xml=$(filled_xml_bytes "$work/out")
  peak=$(peak_kb "$build/pelko-build" --data-dir "$work/data" --project "$work/bench.pelq" \
    --template "$path" --output "$work/out" --seed 1)
  awk -v p="$package" -v x="$xml" -v b="$bare" -v t="$pelko" -v u="$unfilled" -v m="$peak" \
    -v s="$startup_kb" -v e="$empty_build_kb" -v d="${warm[$package]:-}" 'BEGIN {
    printf "| %s | %.2f MB | %.1f ms | %.1f ms | %.2fx | %s | %.1f ms | %.2fx | %.1f MB | %.1fx | %.1fx |\n",
      p, x / 1048576, b / 1000, t / 1000, t / b, d == "" ? "" : d " ms", u / 1000, u / b, m / 1024, (m - s) * 1024 / x, (m - e) * 1024 / x }'
done
