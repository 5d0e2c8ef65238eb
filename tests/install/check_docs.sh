#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and puts the manual pages, the
# software centre's entry and the desktop entry through their validators;
# the manual and the user guide name the same files, environment and
# options. Usage: check_docs.sh BUILD SOURCE APP_ID WEB_PAGE VERSION
set -eEuo pipefail
# A failure names its line and command: with set -e alone the test would
# end without a word.
trap 'echo "${BASH_SOURCE[0]##*/}: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
build="$1" source="$2" appid="$3" webpage="$4" version="$5"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for tool in groff appstreamcli desktop-file-validate xmllint; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
guide="$source/docs/skribbon.txt"

# The tag lines of one section (.TP items) as plain text, one item a line:
# font macros' arguments joined, escapes dropped, "-h, --help" split, an
# installation's PREFIX/ left out.
items() {
  sed -n "/^\.SH $2\$/,/^\.SH /p" "$1" | sed -n '/^\.TP/{n;p}' |
    sed -E 's/^\.(B|I|BR|IR|RB|RI|BI|IB)( |$)//; s/\\f[BIRP]//g; s/\\-/-/g; s/" "//g; s/"//g' |
    sed -E 's/ *, */\n/g' | sed -E 's/^ +//; s/ +$//; s/([^ ]) ([^ ])/\1\2/g; s|^PREFIX/||'
}

for page in skribbon bugbmp.exe skribbon-thumbnailer; do
  man="$prefix/share/man/man1/$page.1"
  [ -f "$man" ] || { echo "missing $man"; exit 1; }
  # groff -ww exits 0 on warnings: any output fails.
  warnings="$(groff -man -ww -z "$man" 2>&1)" || { echo "$page.1: $warnings"; exit 1; }
  [ -z "$warnings" ] || { echo "$page.1: groff warns: $warnings"; exit 1; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
    grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$man" || { echo "$page.1 has no $section section"; exit 1; }
  done
  # whatis and apropos read the name from the NAME line.
  name="$(sed -n '/^\.SH NAME$/{n;p}' "$man" | sed 's/\\-/-/g; s/ - .*//')"
  [ "$name" = "$page" ] || { echo "$page.1 names '$name'"; exit 1; }
  grep -q "^\.TH .*\"Skribbon $version\"" "$man" || { echo "$page.1 is not of version $version"; exit 1; }
done

# What the manual lists under OPTIONS, FILES and ENVIRONMENT, the guide names too.
man="$prefix/share/man/man1/skribbon.1"
for section in OPTIONS FILES ENVIRONMENT; do
  listed="$(items "$man" "$section")"
  [ -n "$listed" ] || { echo "skribbon.1 lists nothing under $section"; exit 1; }
  while IFS= read -r item; do
    grep -qF -- "$item" "$guide" || { echo "skribbon.1 $section names '$item', the guide does not"; exit 1; }
  done <<< "$listed"
done

# The software centre's entry.
metainfo="$prefix/share/metainfo/$appid.metainfo.xml"
[ -f "$metainfo" ] || { echo "missing $metainfo"; exit 1; }
appstreamcli validate --pedantic --no-net "$metainfo" > "$scratch/as.txt" 2>&1 \
  || { echo "appstreamcli validate --pedantic failed:"; cat "$scratch/as.txt"; exit 1; }
xpath() { xmllint --xpath "string($1)" "$metainfo"; }
# The licences: the program's, and the entry's own that software centres may copy.
[ "$(xpath /component/project_license)" = GPL-3.0-or-later ] || { echo "metainfo's project licence is not GPL-3.0-or-later"; exit 1; }
[ "$(xpath /component/metadata_license)" = FSFAP ] || { echo "metainfo's metadata licence is not FSFAP"; exit 1; }
# COPYING holds the licence's whole text, as Debian ships it.
head -n 2 "$source/COPYING" | tr -s ' ' | grep -qx ' Version 3, 29 June 2007' \
  || { echo "COPYING is not the GNU GPL version 3"; exit 1; }
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$source/COPYING" /usr/share/common-licenses/GPL-3 || { echo "COPYING differs from the GPL-3 text"; exit 1; }
fi
[ "$(xpath /component/id)" = "$appid" ] || { echo "metainfo id is not $appid"; exit 1; }
launchable="$(xpath '/component/launchable[@type="desktop-id"]')"
[ "$launchable" = "$appid.desktop" ] || { echo "metainfo launches '$launchable'"; exit 1; }
mimetype="$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$prefix/share/mime/packages/skribbon.xml")"
[ "$(xpath '/component/provides/mediatype')" = "$mimetype" ] || { echo "metainfo does not provide for $mimetype"; exit 1; }
[ "$(xpath '/component/releases/release[1]/@version')" = "$version" ] || { echo "metainfo has no release $version"; exit 1; }
[ "$(xpath 'count(/component/content_rating)')" = 1 ] || { echo "metainfo has no content rating"; exit 1; }

# The screenshot: published under the web page, its picture in the
# repository at the same place below packaging/, of the size stated.
image="$(xpath '/component/screenshots/screenshot[@type="default"]/image')"
base="${webpage%/}/"
case "$image" in "$base"?*) ;; *) echo "screenshot '$image' is not under $base"; exit 1 ;; esac
picture="$source/packaging/${image#"$base"}"
[ -f "$picture" ] || { echo "screenshot $picture is not in the repository"; exit 1; }
[ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "$picture is no PNG"; exit 1; }
size="$(od -An -j16 -N8 -tu1 "$picture" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')"
stated="$(xpath '/component/screenshots/screenshot[@type="default"]/image/@width')x$(xpath '/component/screenshots/screenshot[@type="default"]/image/@height')"
[ "$size" = "$stated" ] || { echo "screenshot is $size, the entry says $stated"; exit 1; }

# The desktop entry carries the same id and still takes a file.
desktop="$prefix/share/applications/$launchable"
[ -f "$desktop" ] || { echo "missing $desktop"; exit 1; }
validated="$(desktop-file-validate "$desktop" 2>&1)" || { echo "$validated"; exit 1; }
[ -z "$validated" ] || { echo "desktop-file-validate: $validated"; exit 1; }
grep -qx 'Exec=skribbon %f' "$desktop" || { echo "desktop entry does not take a file"; exit 1; }
grep -Eq "^MimeType=(.*;)?$mimetype;" "$desktop" || { echo "desktop entry does not name $mimetype"; exit 1; }
icon="$(sed -n 's/^Icon=//p' "$desktop")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "desktop entry's icon '$icon' is not installed"; exit 1; }
echo "docs ok"
