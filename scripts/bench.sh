#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release and runs them; each compares Skribbon
# side by side with a floor measured in the same run and prints ratios.
# Ends with one table: first the figures with the targets Skribbon is held
# to (PASS, FAIL, or missing when no benchmark printed the figure), then
# every other figure the benchmarks printed, with their own verdict (INFO
# for a figure with no target: what the machine allows at best).
#
#   scripts/bench.sh [BUILD_DIR]      (default: build-bench in the checkout)
#   scripts/bench.sh --summary FILE   only the table, from the RESULT lines
#                                     of an earlier run kept in FILE
#
# SKRIBBON_BENCH_SCALE=2 doubles every repetition count (0.5 halves it).
# The exit code is 0 when every figure was measured, whatever they show.
set -euo pipefail

# The figures with their targets: name|target as shown|the largest passing value.
targets='parallel extraction of 3000 / 3000 bare spawn + waitpid of /bin/true|<= 0.20|0.20
ExtractDatabase 99 / 100 bare spawn + waitpid of /bin/true|<= 0.50|0.50
ExtractDatabase 99, own work (no process started)|<= 10 ms|10
start-up: Skribbon / minimal QMainWindow|<= 1.50|1.50
export of 5000 sketches / 5000 plain PNG writes|<= 1.50|1.50'

# The table from RESULT|figure|measured|target|verdict lines; fails when a
# figure with a target is missing or a benchmark did not run.
summary() {
  echo "Summary (ratios are medians of interleaved repetitions against a floor measured in the same run)"
  awk -F'|' '
    function row(figure, value, goal, result) {
      printf "%-72s %-14s %-12s %s\n", figure, value, goal, result
    }
    # The number a field begins with (after "<= "), or "".
    function number(text) {
      sub(/^<= */, "", text)
      return match(text, /^[0-9]+(\.[0-9]+)?/) ? substr(text, 1, RLENGTH) : ""
    }
    FNR == NR { order[++n] = $1; target[$1] = $2; limit[$1] = $3; next }
    $1 != "RESULT" { next }
    $2 in target { measured[$2] = $3; own[$2] = $4; verdict[$2] = $5; next }
    { others[++m] = $0 }
    END {
      row("figure", "measured", "target", "result")
      row("------", "--------", "------", "------")
      bad = 0
      for (i = 1; i <= n; i++) {
        f = order[i]
        if (!(f in measured)) { row(f, "-", target[f], "missing"); bad = 1; continue }
        value = measured[f]
        pass = number(value) != "" && number(value) + 0 <= limit[f] + 0
        # A benchmark says MISS within its own target when it saw a fault
        # (a wrong result, a failed start), not a slow figure.
        if (verdict[f] == "MISS" && (number(own[f]) == "" || number(value) + 0 <= number(own[f]) + 0))
          pass = 0
        row(f, value, target[f], pass ? "PASS" : "FAIL")
      }
      for (i = 1; i <= m; i++) {
        split(others[i], o, "|")
        result = o[5] == "MISS" ? "FAIL" : o[5]
        if (o[3] == "not built" || o[3] == "failed to run") bad = 1
        row(o[2], o[3], o[4], result)
      }
      exit bad
    }' <(printf '%s\n' "$targets") "$1"
}

if [[ "${1:-}" == --summary ]]; then
  [[ $# -eq 2 ]] || { echo "usage: scripts/bench.sh --summary FILE" >&2; exit 2; }
  summary "$2"
  exit
fi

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
known=(bench_converter bench_extract bench_startup bench_paging bench_export)
for program in "${known[@]}"; do
    run "$program"
done
run bench_paging --large
# Benchmarks added since, in name order.
for program in "$bin"/bench_*; do
    name="${program##*/}"
    [[ -x "$program" && " ${known[*]} " != *" $name "* ]] || continue
    run "$name"
done

echo
summary "$results"
