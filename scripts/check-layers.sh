#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of the program's sources form layers: a folder's files
# include only folders below it, so the include graph of the folders has
# no cycle. This derives that graph from the #include "folder/..." lines
# and fails on the first cycle it finds, naming it ("app -> mainwindow ->
# app"). Files at the top of the tree (main.cpp) count as the folder "(top)".
#
#   scripts/check-layers.sh [SRC_DIR]    default: src; exit 1 on a cycle
#   scripts/check-layers.sh --graph [SRC_DIR]    prints the edges as well
set -euo pipefail
graph=no
if [ "${1:-}" = --graph ]; then graph=yes; shift; fi
src="${1:-$(dirname "$0")/../src}"
[ -d "$src" ] || { echo "check-layers: no folder $src" >&2; exit 2; }
cd "$src"

edges=$(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort | while IFS= read -r file; do
  from=$(dirname "${file#./}")
  [ "$from" = . ] && from='(top)'
  from=${from%%/*}
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' "$file" | while IFS= read -r to; do
    # Only folders of this tree: "bugbmp/", "core/" of other trees are not layers here.
    if [ -d "$to" ] && [ "$to" != "$from" ]; then echo "$from $to"; fi
  done
done | sort -u)

[ "$graph" = yes ] && printf '%s\n' "$edges" | sed 's/ / -> /'

printf '%s\n' "$edges" | awk '
  NF == 2 { next_[$1] = next_[$1] " " $2; nodes[$1]; nodes[$2] }
  function visit(n,   list, k, i, j, path) {
    state[n] = 1; stack[++depth] = n
    k = split(next_[n], list, " ")
    for (i = 1; i <= k; i++) {
      if (state[list[i]] == 1) {
        # A folder on the way here: the way from it back to it is the cycle.
        for (j = 1; stack[j] != list[i]; j++) ;
        path = ""
        for (; j <= depth; j++) path = path stack[j] " -> "
        print "The folders include each other: " path list[i]
        found = 1
        return
      }
      if (!state[list[i]]) { visit(list[i]); if (found) return }
    }
    state[n] = 2; depth--
  }
  END {
    # Sorted, so that the same tree always names the same cycle.
    count = 0
    for (n in nodes) sorted[++count] = n
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
      if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
    for (i = 1; i <= count && !found; i++) if (!state[sorted[i]]) visit(sorted[i])
    exit found ? 1 : 0
  }'
