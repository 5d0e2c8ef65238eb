#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the converter's reading and decoding of databases: libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, built with clang.
#
#   scripts/fuzz.sh [BUILD_DIR [SECONDS [JOBS [LIBFUZZER_OPTION...]]]]
#
# BUILD_DIR: default build-fuzz, relative to the repository; the corpus
#   grows in BUILD_DIR/fuzz/corpus from run to run.
# SECONDS: how long to fuzz (default 60).
# JOBS: processes fuzzing side by side (default 1); their logs are
#   BUILD_DIR/fuzz/fuzz-N.log.
# Exits non-zero when the fuzzer finds a crash, leak, timeout or OOM; the
# input that caused it is in BUILD_DIR/fuzz/artifacts/.
# Needs cmake, GoogleTest (the project configures its tests), clang and
# libclang-rt-14-dev (Debian: apt-get install clang libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-fuzz}"
seconds="${2:-60}"
jobs="${3:-1}"
shift $(($# < 3 ? $# : 3))
case "$build" in /*) ;; *) build="$root/$build" ;; esac
for n in "$seconds" "$jobs"; do
  if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: \"$n\" is no positive whole number" >&2
    echo "usage: scripts/fuzz.sh [BUILD_DIR [SECONDS [JOBS [LIBFUZZER_OPTION...]]]]" >&2
    exit 2
  fi
done
cc="$(command -v clang || true)"
cxx="$(command -v clang++ || true)"
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz.sh: clang is missing (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

# Full compiler paths: the same value each time keeps the cache.
CC="$cc" CXX="$cxx" cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKRIBBON_GUI=OFF -DSKRIBBON_FUZZ=ON
cmake --build "$build" -j"$(nproc)" --target fuzz_database make_seeds

work="$build/fuzz"
corpus="$work/corpus"
seeds="$work/seeds"
artifacts="$work/artifacts"
mkdir -p "$corpus" "$artifacts"
rm -rf "$seeds"
rm -f "$work"/fuzz-*.log
"$build/bin/make_seeds" "$seeds"

# UBSan findings must stop the run; the fuzzer looks for leaks itself.
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
if ! command -v llvm-symbolizer >/dev/null && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

options=(-max_total_time="$seconds" -max_len=200000 -rss_limit_mb=2048 -timeout=10
         -dict="$root/tools/bugbmp/fuzz/database.dict" -artifact_prefix="$artifacts/"
         -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  options+=(-jobs="$jobs" -workers="$jobs")
fi
stamp="$work/.run-started"
touch "$stamp"
echo "fuzz.sh: fuzzing for $seconds s in $jobs process(es); corpus $corpus"
status=0
# From the work folder: with JOBS the fuzzer writes its logs into the current one.
(cd "$work" && "$build/bin/fuzz_database" "${options[@]}" "$@" "$corpus" "$seeds") || status=$?

if [ "$jobs" -gt 1 ]; then
  for log in "$work"/fuzz-*.log; do
    [ -e "$log" ] || continue
    echo "--- $log"
    grep -E '^#[0-9]+[[:space:]]+DONE|^Done |^stat::|ERROR|SUMMARY' "$log" || tail -n 5 "$log"
  done
fi
found="$(find "$artifacts" -type f -newer "$stamp" | sort)"
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
  echo "fuzz.sh: FAILED: the fuzzer stopped with exit code $status" >&2
  if [ -n "$found" ]; then
    echo "fuzz.sh: inputs that caused it:" >&2
    echo "$found" >&2
  fi
  exit 1
fi
echo "fuzz.sh: no findings in $seconds s; the corpus holds $(find "$corpus" -type f | wc -l) inputs"
