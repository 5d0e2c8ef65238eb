#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each compares Skribbon
# side by side with a floor measured in the same run and prints ratios.
# Ends with one table: figure, measured, target, PASS or MISS.
#
#   scripts/bench.sh [BUILD_DIR]      (default: build-bench in the checkout)
#
# SKRIBBON_BENCH_SCALE=2 doubles every repetition count (0.5 halves it).
# The exit code is 0 when every figure was measured, whatever they show.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$(pwd)"
build_dir="${1:-$source_dir/build-bench}"
jobs="${SKRIBBON_BENCH_JOBS:-8}"

# The preset "bench" of CMakePresets.json; another folder takes its settings.
if [[ $# -gt 0 ]]; then
    cmake --preset bench -B "$build_dir" >/dev/null
    cmake --build "$build_dir" -j"$jobs" --target bench
else
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j"$jobs"
fi

bin="$build_dir/bin"
results="$(mktemp)"
trap 'rm -f "$results"' EXIT

run() {
    local program="$bin/$1"
    if [[ ! -x "$program" ]]; then
        echo "RESULT|$*|not built|-|MISS" >>"$results"
        return
    fi
    echo
    echo "== $*"
    # Offscreen Qt says that it cannot do some window-manager things; that
    # is no news here.
    if ! "$program" "${@:2}" 2> >(grep -v 'propagateSizeHints' >&2) | tee -a "$results" | grep -v '^RESULT|'; then
        echo "RESULT|$*|failed to run|-|MISS" >>"$results"
    fi
}

echo "Machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run bench_converter
run bench_extract
run bench_startup
run bench_paging
run bench_export
run bench_paging --large

echo
echo "Summary (ratios are medians of interleaved repetitions against a floor measured in the same run)"
grep '^RESULT|' "$results" | awk -F'|' '
    BEGIN { printf "%-58s %-12s %-13s %s\n", "figure", "measured", "target", "result";
            printf "%-58s %-12s %-13s %s\n", "------", "--------", "------", "------" }
    { printf "%-58s %-12s %-13s %s\n", $2, $3, $4, $5 }'
