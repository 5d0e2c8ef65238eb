#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package with cpack and checks it without installing it
# on this system: its Depends come from the Qt libraries the program links,
# it recommends the image format plug-ins, it holds everything a plain
# install puts in place, its checksums hold, and it unpacks into a scratch
# root where the programs, the manual, the software centre's entry and the
# machine-readable copyright file are whole. lintian, where installed, is
# reported; any error it finds fails.
# Usage: check_deb.sh BUILD APP_ID
set -eEuo pipefail
# A failure names its line and command: with set -e alone the test would
# end without a word.
trap 'echo "${BASH_SOURCE[0]##*/}: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
build="$1" appid="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for tool in cpack dpkg-deb dpkg-shlibdeps groff appstreamcli readelf md5sum; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.txt" 2>&1 \
  || { echo "cpack failed:"; cat "$scratch/cpack.txt"; exit 1; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb:"; cat "$scratch/cpack.txt"; exit 1; }
deb="${debs[0]}"

# Every Qt library the program links is a dependency, by its package.
depends="$(dpkg-deb -f "$deb" Depends)"
program="$build/bin/skribbon"
qtlibs="$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(libQt6[^]]*\)\].*/\1/p')"
[ -n "$qtlibs" ] || { echo "$program links no Qt library"; exit 1; }
# The readers read to the end: one that stops early (head, awk's exit,
# grep -q) can end the writer with SIGPIPE, which pipefail takes for a
# failure.
for lib in $qtlibs; do
  path="$(ldconfig -p | awk -v l="$lib" '$1 == l && !found {print $NF; found = 1}')"
  owner="$(dpkg -S "$(readlink -f "$path")" | awk -F: 'NR == 1 {print $1}')"
  echo ", $depends," | grep -Eq ", $owner( \([^)]*\))?," || { echo "Depends lacks $owner ($lib): $depends"; exit 1; }
done
dpkg-deb -f "$deb" Recommends | grep -E '(^|, )qt6-image-formats-plugins(,|$)' >/dev/null \
  || { echo "the image format plug-ins are not recommended"; exit 1; }

# The package holds what a plain install puts in place (manual pages
# compressed), and at least the program, the manual and the entries.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort > "$scratch/deb.txt"
DESTDIR="$scratch/plain" cmake --install "$build" --prefix /usr >/dev/null
(cd "$scratch/plain" && find . ! -type d | sed 's|^\./||' |
  sed -E 's|^(usr/share/man/man[1-9]/.*\.[1-9])$|\1.gz|' | sort) > "$scratch/plain.txt"
missing="$(comm -23 "$scratch/plain.txt" "$scratch/deb.txt")"
[ -z "$missing" ] || { echo "the package lacks what the install puts in place:"; echo "$missing"; exit 1; }
for f in usr/bin/skribbon usr/lib/skribbon/skribbon usr/lib/skribbon/bugbmp.exe \
         usr/lib/skribbon/skribbon-cmd usr/lib/skribbon/skribbon.txt \
         usr/share/man/man1/skribbon.1.gz usr/share/man/man1/bugbmp.exe.1.gz \
         usr/share/man/man1/skribbon-thumbnailer.1.gz \
         "usr/share/metainfo/$appid.metainfo.xml" "usr/share/applications/$appid.desktop" \
         usr/share/icons/hicolor/scalable/apps/skribbon.svg usr/share/mime/packages/skribbon.xml; do
  grep -qxF "$f" "$scratch/deb.txt" || { echo "the package lacks $f"; exit 1; }
done

# Unpacked into a scratch root: the checksums hold (the files changed
# after the install are the ones packed), the programs run from there.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$scratch/control"
(cd "$root" && md5sum --quiet -c "$scratch/control/md5sums") || { echo "md5sums do not match"; exit 1; }
"$root/usr/lib/skribbon/bugbmp.exe" --version | grep '^BugBMP ' >/dev/null || { echo "the packed converter does not run"; exit 1; }
target="$(sed -n 's|^exec "\$here/\(.*\)" "\$@"$|\1|p' "$root/usr/bin/skribbon")"
[ -n "$target" ] && [ -x "$root/usr/bin/$target" ] || { echo "the launcher does not reach the program ('$target')"; exit 1; }
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings="$(zcat "$page" | groff -man -ww -z 2>&1)" || { echo "$page: $warnings"; exit 1; }
  [ -z "$warnings" ] || { echo "$page: groff warns: $warnings"; exit 1; }
done
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$appid.metainfo.xml" > "$scratch/as.txt" 2>&1 \
  || { echo "packed metainfo:"; cat "$scratch/as.txt"; exit 1; }

# The copyright file in Debian's machine-readable format: its header, one
# Files paragraph for everything, and the licence it names spelled out with
# the pointer to the full text on the system.
copyright="$root/usr/share/doc/skribbon/copyright"
[ -f "$copyright" ] && [ ! -L "$copyright" ] || { echo "the package has no copyright file"; exit 1; }
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || { echo "the copyright file is not in the machine-readable format"; exit 1; }
grep -qx 'Upstream-Name: Skribbon' "$copyright" || { echo "the copyright file names no upstream"; exit 1; }
awk 'BEGIN { RS = ""; FS = "\n" }
     /^Files: \*\n/ { files = /\nCopyright: [^\n]+/ && /\nLicense: GPL-3\+(\n|$)/ }
     /^License: GPL-3\+\n/ { text = /either version 3 of the License, or/ && /\/usr\/share\/common-licenses\/GPL-3/ }
     END { exit !(files && text) }' "$copyright" \
  || { echo "the copyright file does not give everything under GPL-3+ with its text:"; cat "$copyright"; exit 1; }
# Every line of a paragraph is a field or a continuation (blank-first).
bad="$(grep -nEv '^$|^[A-Za-z-]+: |^ ' "$copyright" || true)"
[ -z "$bad" ] || { echo "the copyright file has lines that are no field: $bad"; exit 1; }

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$scratch/lintian.txt" 2>&1 || true
  grep -v 'running with root privileges' "$scratch/lintian.txt" || true
  ours="$(grep '^E: ' "$scratch/lintian.txt" || true)"
  [ -z "$ours" ] || { echo "lintian errors:"; echo "$ours"; exit 1; }
else
  echo "lintian is not installed: not run"
fi
echo "deb ok"
