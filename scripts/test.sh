#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build and the tests need, builds everything and runs
# every test; then builds everything once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (the window code and all its tests included)
# and runs every test again. The builds are the presets "default" (build/)
# and "sanitize" (build-sanitize/) of CMakePresets.json.
#
# One line a step; the full log is build/test.log (SKRIBBON_VERBOSE=1 or
# -v shows it as it goes).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -v|--verbose) SKRIBBON_VERBOSE=1 ;;
  "") ;;
  *) echo "usage: scripts/test.sh [-v]" >&2; exit 2 ;;
esac

mkdir -p build
log="$PWD/build/test.log"
: >"$log"
. scripts/step.sh

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
tests="${CTEST_PARALLEL_LEVEL:-$jobs}"
step "Installing what the build and the tests need" scripts/install-deps.sh --tests
step "Configuring (build/)" cmake --preset default
step "Building everything" cmake --build --preset default -j"$jobs"
step "Running every test" ctest --preset default -j"$tests"

# Any finding ends the run; only the system libraries' known leaks are
# suppressed (tests/support/lsan.supp). The test preset sets the
# sanitizers' options.
step "Configuring with the sanitizers (build-sanitize/)" cmake --preset sanitize
step "Building everything with the sanitizers" cmake --build --preset sanitize -j"$jobs"
step "Running every test with the sanitizers" ctest --preset sanitize -j"$tests"
echo "Every test passed, with and without the sanitizers."
