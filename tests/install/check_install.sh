#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks the result: the
# program folder holds everything side by side, the launcher works from
# any folder, the desktop entry is valid, the icon is in the theme and the
# MIME package is accepted and recognises the databases by their content.
set -eEuo pipefail
# A failure names its line and command: with set -e alone the test would
# end without a word.
trap 'echo "${BASH_SOURCE[0]##*/}: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
build="$1" appid="$2"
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
[ -x "$prefix/bin/skribbon-thumbnailer" ] || { echo "missing thumbnailer"; exit 1; }
[ -f "$prefix/share/thumbnailers/skribbon.thumbnailer" ] || { echo "missing thumbnailer entry"; exit 1; }

# The checks below need these tools; a missing one is a failure, not a skip.
for tool in desktop-file-validate xmllint update-mime-database gio; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

mimetype=application/x-palm-diddle-database
desktop="$prefix/share/applications/$appid.desktop"
# desktop-file-validate exits 0 on hints and some warnings: any output fails.
validated="$(desktop-file-validate "$desktop" 2>&1)" || { echo "$validated"; exit 1; }
[ -z "$validated" ] || { echo "desktop-file-validate: $validated"; exit 1; }
grep -qx 'Exec=skribbon %f' "$desktop" || { echo "desktop entry does not take a file"; exit 1; }
grep -qx 'Icon=skribbon' "$desktop" || { echo "desktop entry has no icon"; exit 1; }
grep -Eq "^MimeType=(.*;)?$mimetype;" "$desktop" || { echo "desktop entry does not name $mimetype"; exit 1; }

mimexml="$prefix/share/mime/packages/skribbon.xml"
[ -f "$mimexml" ] || { echo "missing $mimexml"; exit 1; }
# shared-mime-info ships no separate DTD or schema, but its own package file
# carries the DTD as an internal subset: take it from there.
sed -n '/^<!DOCTYPE mime-info \[$/,/^\]>$/{/^<!DOCTYPE/d;/^\]>$/d;p}' \
  /usr/share/mime/packages/freedesktop.org.xml > "$scratch/mime-info.dtd"
grep -q '<!ELEMENT mime-type' "$scratch/mime-info.dtd" || { echo "no mime-info DTD found"; exit 1; }
xmllint --noout --dtdvalid "$scratch/mime-info.dtd" "$mimexml"
declared="$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mimexml")"
[ "$declared" = "$mimetype" ] || { echo "MIME package declares '$declared', not $mimetype"; exit 1; }

# update-mime-database exits 0 even when it rejects a type, and it reports
# that on stdout: it must print nothing at all. The prefix is on the search
# path, or it adds a note about that.
export XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$scratch/data-home"
export GIO_USE_VFS=local
update-mime-database "$prefix/share/mime" > "$scratch/umd.txt" 2>&1 \
  || { echo "update-mime-database failed:"; cat "$scratch/umd.txt"; exit 1; }
[ ! -s "$scratch/umd.txt" ] || { echo "update-mime-database complained:"; cat "$scratch/umd.txt"; exit 1; }
grep -qx "$mimetype application/vnd.palm" "$prefix/share/mime/subclasses" \
  || { echo "$mimetype is not a Palm database sub-class"; exit 1; }

# A header-only database: name padded to 32 bytes, type and creator at 60.
fake() {
  { printf '%s' "$2"; head -c $((60 - ${#2})) /dev/zero; printf '%s' "$3"; head -c 10 /dev/zero; } > "$scratch/$1"
}
detected() {
  gio info -a standard::content-type "$scratch/$1" | sed -n 's/^ *standard::content-type: //p'
}
expect() {
  local got; got="$(detected "$1")"
  if [ "$2" = yes ] && [ "$got" != "$mimetype" ]; then
    echo "$1 detected as '$got', not $mimetype"; exit 1
  fi
  if [ "$2" = no ] && { [ -z "$got" ] || [ "$got" = "$mimetype" ]; }; then
    echo "$1 detected as '$got', a non-sketch database"; exit 1
  fi
}
fake sketches.bin DiddleBugDB DataDIDB; expect sketches.bin yes
fake drawings.bin DiddleDB DataDIDL;    expect drawings.bin yes
fake other.bin DiddleBugDB DataXXXX;    expect other.bin no
fake memos.bin DiddleBugDB MemoDIDB;    expect memos.bin no
# Content outranks the *.pdb globs of the other Palm types.
fake renamed.pdb DiddleBugDB DataDIDB;  expect renamed.pdb yes
fake book.pdb Book DataXXXX;            expect book.pdb no
# The databases' own names are recognised whatever their case.
fake DIDDLEIDB.PDB '' '';               expect DIDDLEIDB.PDB yes
fake DoodleDB.pdb '' '';                expect DoodleDB.pdb yes
unset XDG_DATA_DIRS XDG_DATA_HOME GIO_USE_VFS

cd "$scratch"
# grep reads to the end: stopping at the match (-q) could end the writer
# with SIGPIPE, which pipefail takes for a failure.
"$program/bugbmp.exe" --version | grep '^BugBMP ' >/dev/null
"$program/skribbon-cmd" | grep -i 'skribbon-cmd' >/dev/null

# The launcher starts the installed program from an unrelated folder: run
# it offscreen with its own settings (the first-run question answered in
# advance) and check that it comes up (its main window makes the work
# directory) and stays up.
export QT_QPA_PLATFORM=offscreen HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
export TEMP="$scratch/temp" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Skribbon" "$TEMP" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\n_ExePath=%s/skribbon.exe\n' "$program" > "$XDG_CONFIG_HOME/Skribbon/Skribbon.conf"
"$prefix/bin/skribbon" > "$scratch/out.txt" 2>&1 &
pid=$!
made=no
for _ in $(seq 600); do  # at most a minute
  if [ -d "$TEMP/~skribbon" ]; then made=yes; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the installed program ended at once:"; cat "$scratch/out.txt"; exit 1
fi
kill "$pid"; wait "$pid" 2>/dev/null || true
[ "$made" = yes ] || { echo "the installed program did not make its work directory"; exit 1; }
echo "install ok"
