#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of each source file:
#   // SPDX-License-Identifier: GPL-3.0-or-later     (C and C++)
#   # SPDX-License-Identifier: GPL-3.0-or-later      (shell, CMake; after a #! line)
#
#   scripts/licence-lines.sh          lists the files that lack it; exit 1 if any
#   scripts/licence-lines.sh --add    puts it at the top of those files
#
# Source files: the C++ files, the shell scripts, .ci/run and the CMake
# files that git tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: GPL-3.0-or-later'
add=no
case "${1:-}" in
  --add) add=yes ;;
  "") ;;
  *) echo "usage: scripts/licence-lines.sh [--add]" >&2; exit 2 ;;
esac

lacking=0
while IFS= read -r file; do
  case "$file" in *.cpp|*.h|*.c) comment='//' ;; *) comment='#' ;; esac
  # The line is the first, or the second after a #! line.
  if head -n 2 "$file" | grep -qxF "$comment $tag"; then continue; fi
  if [ "$add" = no ]; then
    echo "$file"
    lacking=1
    continue
  fi
  if head -n 1 "$file" | grep -q '^#!'; then
    sed -i "1a $comment $tag" "$file"
  else
    sed -i "1i $comment $tag" "$file"
  fi
done < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.sh' '*.cmake' '*CMakeLists.txt' .ci/run)
exit "$lacking"
