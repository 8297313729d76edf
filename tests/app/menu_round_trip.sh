#!/bin/sh
# A headless run starts in the menu, where the autoplay bot goes into a match, plays it, and
# comes back to the menu; the run then ends by itself with status 0.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --autoplay --seed 3 --data-dir "$dir/data" > "$dir/out.txt"
grep -q "^result: you " "$dir/out.txt" || { echo "no match was played"; cat "$dir/out.txt"; exit 1; }
grep -q "^back in the menu" "$dir/out.txt" || { echo "the menu did not come back"; exit 1; }
grep -q ", 0 errors logged" "$dir/out.txt" || { tail -1 "$dir/out.txt"; exit 1; }
echo "menu round trip"
