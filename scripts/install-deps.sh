#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing.
#
#   scripts/install-deps.sh            what building and running Skribbon need
#   scripts/install-deps.sh --tests    that and what the tests, the checks of
#                                      the install and the package need
#   add --print to list the packages, one a line, and install nothing
#
# SKRIBBON_EXTRA_PACKAGES (blank-separated) adds packages, such as the
# fuzzer's compiler on CI.
set -euo pipefail

# The compiler, CMake and Ninja, Qt's development packages (Widgets,
# PrintSupport, Network; X11 for the window's placement) and the image
# format plug-ins through which Save As writes TIFF and WebP.
build=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
       qt6-image-formats-plugins)

# GoogleTest and make (the presets' builds); Xvfb for the X11 desktop
# tests; the validators of the desktop entry, the MIME package, the manual
# and the software centre's entry; dpkg-dev (cpack's dpkg-shlibdeps) and
# lintian for the Debian package; poppler-utils reads printed PDFs back;
# tumbler and gnome-desktop run the thumbnailer as file managers do,
# bubblewrap the sandbox gnome-desktop puts it in, dbus the session bus
# tumbler's test runs on; dosfstools and fusefat
# make the FAT folders of the export tests; pngcheck reads PNGs without Qt;
# openbox and xdotool minimise a dialog as a window manager does.
tests=(make libgtest-dev libgmock-dev googletest xvfb xauth
       desktop-file-utils shared-mime-info libxml2-utils libglib2.0-bin groff-base appstream
       dpkg-dev lintian poppler-utils
       tumbler libgnome-desktop-4-dev bubblewrap dbus dosfstools fusefat pngcheck
       openbox xdotool)

with_tests=no print=no
for arg in "$@"; do
  case "$arg" in
    --tests) with_tests=yes ;;
    --print) print=yes ;;
    *) echo "usage: scripts/install-deps.sh [--tests] [--print]" >&2; exit 2 ;;
  esac
done

packages=("${build[@]}")
[ "$with_tests" = no ] || packages+=("${tests[@]}")
read -r -a extra <<< "${SKRIBBON_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

if [ "$print" = yes ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
