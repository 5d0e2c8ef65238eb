#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test;
# then builds everything once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (the window code and all its tests included)
# and runs every test again. The builds are the presets "default" (build/)
# and "sanitize" (build-sanitize/) of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset default
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

# Any finding ends the run; only the system libraries' known leaks are
# suppressed (tests/support/lsan.supp). The test preset sets the
# sanitizers' options.
cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"
