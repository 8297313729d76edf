#!/bin/sh
# The executable renders offscreen and writes a PNG when asked for a screenshot without a display.
set -e
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --data-dir "$dir/data" --scene Env --screenshot "$dir/shot.png" --at 0.05
head -c 8 "$dir/shot.png" | od -An -c | grep -q "P   N   G" && echo "screenshot written"
