#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test;
# then builds everything once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (the window code and all its tests included)
# and runs every test again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# Any finding ends the run; only the system libraries' known leaks are
# suppressed (tests/support/lsan.supp).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSKRIBBON_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
