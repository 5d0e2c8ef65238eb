#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the run and test commands ask apt for, with stand-ins for apt-get,
# dpkg-query, sudo and cmake on PATH (nothing is installed or built): the
# run command asks for what building and running need and for no test or
# packaging tool; the test command asks for that and the tests' tools;
# only missing packages are asked for; CI's extra packages are added.
# Usage: check_deps.sh SOURCE
set -eEuo pipefail
# A failure names its line and command: with set -e alone the test would
# end without a word.
trap 'echo "${BASH_SOURCE[0]##*/}: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
source="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A copy of the scripts, so that their logs stay out of the checkout.
tree="$scratch/tree"
mkdir -p "$tree" "$scratch/bin"
cp -r "$source/scripts" "$tree/"
cat > "$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
# Installed: the names listed in $FAKE_INSTALLED.
for last; do :; done
grep -qxF -- "$last" "$FAKE_INSTALLED" && printf 'install ok installed'
exit 0
STUB
cat > "$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1" = update ] && exit 0
# install -y --no-install-recommends NAME...: the names, one a line.
for a; do case "$a" in -*|install) ;; *) echo "$a" ;; esac; done >> "$FAKE_ASKED"
STUB
printf '#!/bin/sh\nexec "$@"\n' > "$scratch/bin/sudo"
# The build never starts: the scripts stop at their first cmake.
printf '#!/bin/sh\nexit 3\n' > "$scratch/bin/cmake"
chmod +x "$scratch/bin"/*
export PATH="$scratch/bin:$PATH" FAKE_INSTALLED="$scratch/installed" FAKE_ASKED="$scratch/asked"
unset SKRIBBON_EXTRA_PACKAGES SKRIBBON_VERBOSE

# asked [INSTALLED...] -- COMMAND...: the sorted names COMMAND asks apt for.
asked() {
  : > "$FAKE_ASKED"
  : > "$FAKE_INSTALLED"
  while [ "$1" != -- ]; do echo "$1" >> "$FAKE_INSTALLED"; shift; done
  shift
  "$@" > "$scratch/out.txt" 2>&1 || true
  sort -u "$FAKE_ASKED"
}
fail() { echo "$*"; exit 1; }

run="$(asked -- "$tree/scripts/run.sh")"
testing="$(asked -- "$tree/scripts/test.sh")"
[ -n "$run" ] || { cat "$scratch/out.txt"; fail "run.sh asked apt for nothing"; }

# What building and running need.
for p in g++ cmake ninja-build qt6-base-dev qt6-image-formats-plugins; do
  grep -qxF "$p" <<< "$run" || fail "run.sh does not ask for $p"
done
# No test, packaging or fuzzing tool, by name or by kind.
denied=(make libgtest-dev libgmock-dev googletest xvfb xauth lintian appstream desktop-file-utils
        shared-mime-info libxml2-utils libglib2.0-bin poppler-utils groff-base dpkg-dev tumbler
        libgnome-desktop-4-dev bubblewrap dosfstools fusefat pngcheck openbox xdotool imagemagick
        clang libclang-rt-14-dev)
for p in "${denied[@]}"; do
  ! grep -qxF "$p" <<< "$run" || fail "run.sh asks for the test or packaging tool $p"
done
odd="$(grep -Ei 'test|mock|lint|valid|xvfb|check|fuzz|clang|debhelper|fakeroot' <<< "$run" || true)"
[ -z "$odd" ] || fail "run.sh asks for $odd"

# The test command: everything the run command asks for, and the tests' tools.
missing="$(comm -23 <(echo "$run") <(echo "$testing"))"
[ -z "$missing" ] || fail "test.sh does not ask for $missing"
for p in libgtest-dev xvfb lintian appstream desktop-file-utils dpkg-dev groff-base; do
  grep -qxF "$p" <<< "$testing" || fail "test.sh does not ask for $p"
done

# --print lists what is asked for.
printed="$("$tree/scripts/install-deps.sh" --print | sort -u)"
[ "$printed" = "$run" ] || fail "install-deps.sh --print lists other packages than run.sh asks for"
printed="$("$tree/scripts/install-deps.sh" --tests --print | sort -u)"
[ "$printed" = "$testing" ] || fail "install-deps.sh --tests --print lists other packages than test.sh asks for"

# Installed packages are not asked for again; nothing missing, apt is not run.
again="$(asked g++ cmake -- "$tree/scripts/install-deps.sh")"
! grep -qxE 'g\+\+|cmake' <<< "$again" || fail "install-deps.sh asks for installed packages"
[ "$again" = "$(grep -vxE 'g\+\+|cmake' <<< "$run")" ] || fail "install-deps.sh leaves out missing packages"
# shellcheck disable=SC2086
none="$(asked $testing -- "$tree/scripts/install-deps.sh" --tests)"
[ -z "$none" ] || fail "install-deps.sh asks for $none with everything installed"

# CI's extra packages come on top of either list.
for mode in "" --tests; do
  extra="$(SKRIBBON_EXTRA_PACKAGES="clang libclang-rt-14-dev" asked -- "$tree/scripts/install-deps.sh" $mode)"
  for p in clang libclang-rt-14-dev; do
    grep -qxF "$p" <<< "$extra" || fail "install-deps.sh $mode leaves out the extra package $p"
  done
done
# The README gives a newcomer these two commands first, one line each.
blocks="$(awk '/^```/ { inside = !inside; if (!inside) n++; next } inside && n < 2 { print n + 0 ": " $0 }' "$source/README.md")"
[ "$blocks" = "$(printf '0: scripts/run.sh\n1: scripts/test.sh')" ] \
  || fail "the README's first two code blocks are not scripts/run.sh and scripts/test.sh: $blocks"
# A wrong argument is refused.
if "$tree/scripts/install-deps.sh" --test --print >/dev/null 2>&1; then fail "install-deps.sh takes --test"; fi
echo "deps ok"
