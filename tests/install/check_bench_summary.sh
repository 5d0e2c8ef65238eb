#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The summary of scripts/bench.sh from RESULT lines as the benchmarks print
# them: each figure with a target is judged against it (PASS or FAIL, or
# missing when no benchmark printed it), a benchmark's MISS within its own
# target is a fault, the other figures keep their rows, and the exit code
# says whether every figure was measured. Usage: check_bench_summary.sh SOURCE
set -eEuo pipefail
# A failure names its line and command: with set -e alone the test would
# end without a word.
trap 'echo "${BASH_SOURCE[0]##*/}: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
bench="$1/scripts/bench.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; cat "$scratch/out.txt"; exit 1; }

parallel='parallel extraction of 3000 / 3000 bare spawn + waitpid of /bin/true'
bare='ExtractDatabase 99 / 100 bare spawn + waitpid of /bin/true'
own='ExtractDatabase 99, own work (no process started)'
startup='start-up: Skribbon / minimal QMainWindow'
export='export of 5000 sketches / 5000 plain PNG writes'

# result FIGURE: the row's last column; target FIGURE: its target column.
result() { grep -F -- "$1 " "$scratch/out.txt" | awk '{print $NF}'; }
target() { grep -F -- "$1 " "$scratch/out.txt" | awk '{print $(NF-2), $(NF-1)}'; }

# Every figure, each side of its target; a figure of today beside them.
cat > "$scratch/results" <<EOF2
== bench_extract
  ratio 0.19 (median of the ratios of back-to-back pairs 0.18)
RESULT|$parallel|0.19|-|INFO
RESULT|$bare|0.51|-|INFO
RESULT|$own|9.99 ms|<= 10 ms|PASS
RESULT|listing of 99 sketches / start of /bin/true|1.90|<= 2.00|PASS
RESULT|$startup|1.50|<= 1.50|PASS
RESULT|$export|1.40|<= 1.30|MISS
EOF2
status=0
bash "$bench" --summary "$scratch/results" > "$scratch/out.txt" || status=$?
[ "$status" -eq 0 ] || fail "every figure measured, yet exit code $status"
while IFS='|' read -r figure want goal; do
  [ "$(result "$figure")" = "$want" ] || fail "$figure: not $want"
  [ "$(target "$figure")" = "$goal" ] || fail "$figure: target not $goal"
done <<EOF2
$parallel|PASS|<= 0.20
$bare|FAIL|<= 0.50
$own|PASS|10 ms
$startup|PASS|<= 1.50
$export|PASS|<= 1.50
listing of 99 sketches / start of /bin/true|PASS|<= 2.00
EOF2
# The figures with targets come first, in their order.
head -n 8 "$scratch/out.txt" | tail -n 5 | grep -c -e "$parallel" -e "$bare" -e "$own" -e "$startup" -e "$export" \
  | grep -qx 5 || fail "the figures with targets are not the first rows"

# A figure no benchmark printed is missing; a MISS within the benchmark's
# own target (a wrong result) fails; a benchmark that did not run fails
# and so does the exit code.
cat > "$scratch/results" <<EOF2
RESULT|$bare|0.20|-|INFO
RESULT|$own|3.00 ms|<= 10 ms|MISS
RESULT|$startup|not a number|<= 1.50|PASS
RESULT|$export|1.20|<= 1.30|MISS
RESULT|bench_details|failed to run|-|MISS
EOF2
status=0
bash "$bench" --summary "$scratch/results" > "$scratch/out.txt" || status=$?
[ "$status" -ne 0 ] || fail "a figure is missing, yet exit code 0"
[ "$(result "$parallel")" = missing ] || fail "the parallel extraction is not missing"
[ "$(result "$bare")" = PASS ] || fail "$bare: not PASS"
for figure in "$own" "$startup" "$export" bench_details; do
  [ "$(result "$figure")" = FAIL ] || fail "$figure: not FAIL"
done
echo "bench summary ok"
