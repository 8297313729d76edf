#!/bin/sh
# A fresh data folder gets the save file on the first headless run; a second run keeps its text.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --data-dir "$dir/data" --seconds 1 >/dev/null
test -f "$dir/data/GameData.json" || { echo "no save file after the first run"; exit 1; }
cp "$dir/data/GameData.json" "$dir/first.json"
"$game" --headless --data-dir "$dir/data" --seconds 1 >/dev/null
cmp "$dir/first.json" "$dir/data/GameData.json" || { echo "the second run changed the save file"; exit 1; }
grep -q '"isFirstTime": true' "$dir/data/GameData.json"
echo "save file stable"
