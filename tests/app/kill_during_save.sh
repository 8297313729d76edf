#!/bin/bash
# Kills the game at random moments, a finished match's save among them, and checks after each
# kill that the next start reads a good save with every match the game had reported done.
#   kill_during_save.sh GAME [KILLS, default 10] [SEED, default 1]
game="$1"
kills="${2:-10}"
RANDOM="${3:-1}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
done_matches=0
lost=0
corrupt=0
games_in_file() { sed -n 's/.*"TotalGames": \([0-9]*\).*/\1/p' "$data/GameData.json" | head -n 1; }
for ((i = 1; i <= kills; i++)); do
  # A whole match takes about two seconds here; kill anywhere in it, or just after its end.
  delay=$(printf '0.%03d' $((RANDOM % 1000)))
  [ $((RANDOM % 2)) = 0 ] && delay="1$delay"
  [ $((RANDOM % 4)) = 0 ] && delay="2$delay"
  "$game" --headless --scene GamePlay --seed "$i" --data-dir "$data" >"$data/out" 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  grep -q '^result:' "$data/out" && done_matches=$((done_matches + 1))
  # The next start must read the save without a word of complaint.
  if ! "$game" --headless --scene Startup --seconds 0.05 --data-dir "$data" --log-stderr >"$data/check" 2>&1 ||
      grep -qE 'could not be read|restored from the backup|, [1-9][0-9]* errors logged' "$data/check"; then
    corrupt=$((corrupt + 1))
    echo "kill $i after ${delay}s: the next start complained:"; grep -E 'error|warning' "$data/check" | head -3
  fi
  got=$(games_in_file)
  if [ "${got:-0}" -lt "$done_matches" ]; then
    lost=$((lost + 1))
    echo "kill $i after ${delay}s: $done_matches matches reported done, the save holds ${got:-none}"
  fi
done
echo "$kills kills, $done_matches matches reported done, $(games_in_file) in the save: $lost lost, $corrupt corrupt"
[ "$lost" = 0 ] && [ "$corrupt" = 0 ] && echo "no save lost or corrupt"
