#!/usr/bin/env bash
# Fuzzes the save file's loader (record::decode) with libFuzzer, built with clang through the
# project's own fuzz build (-DZOO_BUILD_FUZZ=ON, fuzz/CMakeLists.txt).
#
#   tools/reliability/fuzz.sh [SECONDS]    fuzz for SECONDS (default 30; the long form: 3600)
#   tools/reliability/fuzz.sh replay       run every seed in fuzz/corpus once, then stop
#
# Environment: CXX (default clang++-14), ZOO_FUZZ_DIR (the build and the growing work corpus,
# default /tmp/zoo-fuzz; it is kept between runs so long runs build on each other),
# ZOO_FUZZ_JOBS (parallel fuzzing processes, default 1).
# Exits non-zero when an input breaks the loader; the input is left in $ZOO_FUZZ_DIR/crashes.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
mode=${1:-30}
cxx=${CXX:-clang++-14}
out=${ZOO_FUZZ_DIR:-/tmp/zoo-fuzz}
jobs=${ZOO_FUZZ_JOBS:-1}
mkdir -p "$out/work" "$out/crashes"

# The fuzz build: clang for the whole configure, only the fuzzer built.
build="$out/build-$(printf %s "$repo" | md5sum | cut -c1-8)"  # one per checkout
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOO_BUILD_FUZZ=ON -DZOO_BUILD_TESTS=OFF -DZOO_WERROR=ON >/dev/null
fi
cmake --build "$build" --target record_fuzz -j"$(nproc)" >/dev/null
bin="$build/fuzz/record_fuzz"

if [[ $mode == replay ]]; then
  n=$(find fuzz/corpus -type f | wc -l)
  "$bin" -runs=0 fuzz/corpus/* >/dev/null 2>"$out/replay.log" || { cat "$out/replay.log"; exit 1; }
  echo "replayed $n seeds from fuzz/corpus: all keep the round-trip law"
  exit 0
fi

[[ $mode =~ ^[0-9]+$ ]] || { echo "usage: $0 [SECONDS | replay]" >&2; exit 2; }
log="$out/fuzz-$(date +%Y%m%d-%H%M%S).log"
args=(-max_total_time="$mode" -print_final_stats=1 -dict="$repo/fuzz/record.dict" -max_len=4096
      -artifact_prefix="$out/crashes/" "$out/work" "$repo/fuzz/corpus")
set +e
if (( jobs > 1 )); then
  # Each job writes its own fuzz-<n>.log into the current directory.
  rm -f "$out"/fuzz-[0-9]*.log
  (cd "$out" && "$bin" -jobs="$jobs" -workers="$jobs" "${args[@]}") >"$log" 2>&1
  rc=$?
  cat "$out"/fuzz-[0-9]*.log >>"$log" 2>/dev/null || true
else
  "$bin" "${args[@]}" >"$log" 2>&1
  rc=$?
fi
set -e
runs=$(grep -ho 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
units=$(find "$out/work" -type f | wc -l)
if (( rc != 0 )); then
  grep -E 'record_fuzz:|ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -40 "$log" >&2
  echo "FAILED after $runs executions; log: $log" >&2
  exit 1
fi
echo "survived $runs executions in ${mode} s ($jobs job(s)); work corpus: $units inputs; log: $log"
