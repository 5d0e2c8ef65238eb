#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the result: the
# program folder holds everything side by side, the launcher works from
# any folder, the desktop entry is valid and the icon is in the theme.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix with blank"
cmake --install "$build" --prefix "$prefix" >/dev/null

program="$prefix/lib/skribbon"
for f in skribbon bugbmp.exe skribbon-cmd skribbon.txt; do
  [ -e "$program/$f" ] || { echo "missing $program/$f"; exit 1; }
done
[ -x "$prefix/bin/skribbon" ] || { echo "missing launcher"; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/skribbon.svg" ] || { echo "missing icon"; exit 1; }
desktop="$prefix/share/applications/skribbon.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop"
fi
grep -qx 'Exec=skribbon' "$desktop"
grep -qx 'Icon=skribbon' "$desktop"

cd "$scratch"
"$program/bugbmp.exe" --version | grep -q '^BugBMP '
"$program/skribbon-cmd" | grep -qi 'skribbon-cmd'

# The launcher starts the installed program from an unrelated folder: run
# it offscreen with its own settings (the first-run question answered in
# advance) and check it is still up after a moment.
export QT_QPA_PLATFORM=offscreen HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
export TEMP="$scratch/temp" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Skribbon" "$TEMP" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\n_ExePath=%s/skribbon.exe\n' "$program" > "$XDG_CONFIG_HOME/Skribbon/Skribbon.conf"
"$prefix/bin/skribbon" > "$scratch/out.txt" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the installed program ended at once:"; cat "$scratch/out.txt"; exit 1
fi
made=yes
[ -d "$TEMP/~skribbon" ] || made=no
kill "$pid"; wait "$pid" 2>/dev/null || true
[ "$made" = yes ] || { echo "the installed program did not make its work directory"; exit 1; }
echo "install ok"
