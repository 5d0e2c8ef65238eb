#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running Skribbon need (no test or packaging
# tool), builds the program alone (the preset "run", in build-run/) and
# starts it on FILE, or on the demo database when no FILE is given.
#
#   scripts/run.sh [OPTIONS] [/N] [--] [FILE]    (as skribbon takes them)
#
# FILE is taken relative to the folder run.sh is called from. One line a
# step; the full log is build-run/run.log (SKRIBBON_VERBOSE=1 shows it
# as it goes).
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"

args=() file_given=no options_end=no
for arg in "$@"; do
  if [ "$options_end" = no ]; then
    case "$arg" in
      --) options_end=yes; args+=("$arg"); continue ;;
      -*) args+=("$arg"); continue ;;
    esac
    if [[ "$arg" =~ ^/[0-9]+$ ]]; then args+=("$arg"); continue; fi
  fi
  case "$arg" in /*) ;; *) arg="$caller/$arg" ;; esac
  args+=("$arg")
  file_given=yes
done
if [ "$file_given" = no ]; then
  args+=("$root/samples/diddlebugdb.pdb")
fi

mkdir -p build-run
log="$root/build-run/run.log"
: >"$log"
. scripts/step.sh

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
step "Installing what building and running need" scripts/install-deps.sh
step "Configuring (build-run/)" cmake --preset run
step "Building Skribbon" cmake --build --preset run -j"$jobs"
echo "Starting Skribbon"
exec build-run/bin/skribbon "${args[@]}"
