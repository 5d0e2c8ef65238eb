# SPDX-License-Identifier: GPL-3.0-or-later
# step WHAT COMMAND...: runs COMMAND as one line of progress ("WHAT ... done
# (N s)"), its output appended to $log; on failure the end of the log (or
# ctest's list of what failed) and the log's name, then the script ends
# with COMMAND's status. SKRIBBON_VERBOSE=1 shows everything instead.
# Sourced by run.sh and test.sh, which set $log.
step() {
  local what="$1"; shift
  if [ -n "${SKRIBBON_VERBOSE:-}" ]; then
    echo "== $what"
    "$@"
    return
  fi
  printf '%s ... ' "$what"
  local status=0 start=$SECONDS
  "$@" >>"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then echo "done ($((SECONDS - start)) s)"; return; fi
  echo failed
  if grep -q '^The following tests FAILED:' "$log"; then
    sed -n '/^The following tests FAILED:/,$p' "$log" >&2
  else
    tail -n 25 "$log" >&2
  fi
  echo "$(basename "$0"): $what failed (exit code $status); the full log is $log" >&2
  exit "$status"
}
