#!/usr/bin/env bash
# Installs what is missing, builds Skribbon and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target skribbon
exec build/bin/skribbon "$@"
