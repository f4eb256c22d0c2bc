#!/usr/bin/env bash
# Builds the fuzz targets in a folder of their own (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), writes their seed corpora from the tests' fixtures, and runs each
# target in turn. A finding (a crash, a sanitizer report, a broken promise, an input that takes
# longer than the time limit or more than the memory limit) ends the script with an error and
# leaves the input in $build/fuzz/findings.
#
#   fuzz/run-fuzzers.sh [--time SECONDS] [--runs N] [TARGET...]
#
# --time: seconds per target (default 30); --runs: stop a target after N inputs (default: no
# limit). The targets: fuzz_replace_vars fuzz_text_file fuzz_variables_file fuzz_project_file
# fuzz_office_lists fuzz_open_package fuzz_batch_table fuzz_template_blocks fuzz_recovery_file
# (default: all). The corpora grow in
# $build/fuzz/corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELKO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds=30
runs=-1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_replace_vars fuzz_text_file fuzz_variables_file fuzz_project_file fuzz_office_lists
           fuzz_open_package fuzz_batch_table fuzz_template_blocks fuzz_recovery_file)
fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELKO_FUZZ=ON >/dev/null
cmake --build "$build"

# The limits that catch unbounded unpacking and runaway substitution: no input may take more than
# 25 s, 2 GB in all or 1 GB in one allocation. Inputs stay small enough that every legitimate
# run fits well inside.
max_len() {
  case "$1" in
    fuzz_open_package) echo 65536 ;;
    fuzz_office_lists | fuzz_replace_vars | fuzz_template_blocks) echo 16384 ;;
    *) echo 8192 ;;
  esac
}

mkdir -p "$build/fuzz/findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  dictionary=()
  if [ -f "$root/fuzz/$target.dict" ]; then dictionary=(-dict="$root/fuzz/$target.dict"); fi
  echo "== $target: ${seconds} s"
  log="$build/fuzz/$target.log"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -runs="$runs" -timeout=25 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -max_len="$(max_len "$target")" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/findings/$target-" "${dictionary[@]}" \
    "$corpus" "$build/fuzz/seeds/${target#fuzz_}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: finding, see $log and $build/fuzz/findings" >&2
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || tail -n 3 "$log"
done
