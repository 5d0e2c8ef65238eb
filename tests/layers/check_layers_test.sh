#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-layers.sh on small trees: a cycle fails and is named; an
# include of a folder that is not in the tree (core) or of the folder
# itself is no edge, and layers pass.
#   tests/layers/check_layers_test.sh CHECK_SCRIPT
set -uo pipefail
check="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# tree NAME "FILE: INCLUDED FOLDER ..." ...
tree() {
  local root="$tmp/$1" entry file
  shift
  mkdir -p "$root"
  for entry in "$@"; do
    file=${entry%%:*}
    mkdir -p "$root/$(dirname "$file")"
    : > "$root/$file"
    for to in ${entry#*:}; do echo "#include \"$to/x.h\"" >> "$root/$file"; done
  done
}

# expect NAME STATUS OUTPUT
expect() {
  local out status
  out=$(bash "$check" "$tmp/$1" 2>&1)
  status=$?
  if [ "$status" != "$2" ] || [ "$out" != "$3" ]; then
    echo "line ${BASH_LINENO[0]}: $1: exit $status, said \"$out\"; want exit $2, \"$3\""
    failed=1
  fi
}

tree layered "main.cpp: c a" "c/x.cpp: b a" "b/x.h: a" "a/x.h: a core"
expect layered 0 ""

tree direct "a/x.h: b" "b/x.cpp: a"
expect direct 1 "The folders include each other: a -> b -> a"

tree through "main.cpp: a" "a/x.h: b" "b/x.h: c" "c/x.cpp: b"
expect through 1 "The folders include each other: b -> c -> b"

exit $failed
