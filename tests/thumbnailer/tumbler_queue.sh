#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Xfce's way to a thumbnail, inside a private session bus (run it through
# dbus-run-session): starts tumblerd, asks it over D-Bus for the thumbnail
# of URI (Thumbnailer1.Queue, flavour "normal") and waits for the picture
# in the thumbnail cache under XDG_CACHE_HOME, named by the URI's MD5 as
# the freedesktop convention says (tumbler sends its signals only to the
# caller, so the cache is what is watched).
#   tumbler_queue.sh TUMBLERD URI MIME-TYPE
# Exit status: 0 once the picture is there, 3 when tumbler failed or said
# nothing in 30 seconds.
set -u
tumblerd="$1" uri="$2" mime="$3"
bus=org.freedesktop.thumbnails.Thumbnailer1
cache="$XDG_CACHE_HOME/thumbnails"
picture="$cache/normal/$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png"
"$tumblerd" &
tumbler=$!
trap 'kill $tumbler 2>/dev/null' EXIT
if ! timeout 20 gdbus wait --session "$bus"; then
  echo "tumblerd did not take its name on the bus"
  exit 3
fi
gdbus call --session --dest "$bus" --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
  --method "$bus.Queue" "['$uri']" "['$mime']" normal default 0 >/dev/null || exit 3
for _ in $(seq 300); do
  # Written whole, then renamed into place by tumbler.
  if [ -s "$picture" ]; then
    echo "$picture"
    exit 0
  fi
  if [ -n "$(ls -A "$cache/fail" 2>/dev/null)" ]; then
    echo "tumbler marked the file as failed:" "$cache"/fail/*/*
    exit 3
  fi
  sleep 0.1
done
echo "no thumbnail from tumbler in 30 seconds"
exit 3
