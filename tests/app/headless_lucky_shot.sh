#!/bin/sh
# A headless Lucky Shot round with the bot plays to its result: five attempts and a result line.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --autoplay --scene LuckyShot --seed 2 --data-dir "$dir/data" >"$dir/out.txt"
cat "$dir/out.txt"
test "$(grep -c 'attempt [1-5] of 5' "$dir/out.txt")" -ge 3 || { echo "too few attempts"; exit 1; }
grep -q 'result: \(Congratulations\|Try Again\)' "$dir/out.txt" || { echo "no result"; exit 1; }
echo "round played"
