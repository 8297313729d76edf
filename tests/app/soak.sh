#!/bin/sh
# Matches back to back in one process through the menu: every match ends and is credited once,
# the save stays good and nothing is logged as an error. The resident size after each match is
# printed for the report (bash tests/app/soak.sh GAME 50 for a long run).
game="$1"
matches="${2:-3}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --autoplay --matches "$matches" --seed 5 --data-dir "$dir/data" >"$dir/out" 2>&1
rc=$?
grep -E "^match [0-9]+ done" "$dir/out"
[ $rc = 0 ] || { echo "exit $rc"; tail -5 "$dir/out"; exit 1; }
done=$(grep -cE "^match [0-9]+ done" "$dir/out")
[ "$done" = "$matches" ] || { echo "$done of $matches matches ended"; exit 1; }
grep -q ", 0 errors logged" "$dir/out" || { grep -E "errors logged" "$dir/out"; exit 1; }
games=$(sed -n 's/.*"TotalGames": \([0-9]*\).*/\1/p' "$dir/data/GameData.json" | head -n 1)
[ "$games" = "$matches" ] || { echo "the save holds $games games after $matches matches"; exit 1; }
"$game" --headless --scene Startup --seconds 0.05 --data-dir "$dir/data" --log-stderr >"$dir/check" 2>&1
grep -qE "could not be read|, [1-9][0-9]* errors logged" "$dir/check" && { echo "the save did not read back"; exit 1; }
echo "soak of $matches matches passed"
