#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail

# qt6-image-formats-plugins: Save As writes TIFF and WebP through them.
# groff-base, appstream, dpkg-dev (cpack's dpkg-shlibdeps), lintian: the
# manual, the software centre's entry and the Debian package are checked.
packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
          qt6-image-formats-plugins
          libgtest-dev libgmock-dev googletest xvfb xauth
          desktop-file-utils shared-mime-info libxml2-utils libglib2.0-bin poppler-utils
          groff-base appstream dpkg-dev lintian)
# Extra packages for CI (the fuzzer's compiler and runtime).
read -r -a extra <<< "${SKRIBBON_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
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
