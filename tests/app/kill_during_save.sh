#!/bin/bash
# Kills the game at random moments, a finished match's save among them, and checks after each
# kill that the next start reads a good save with every match the game had reported done.
#   kill_during_save.sh GAME [KILLS, default 10] [SEED, default 1]
# Half the runs are killed at a random moment of the match (about three seconds here), half a
# few milliseconds after the result was printed, while the finished match is written at the end.
game="$1"
kills="${2:-10}"
RANDOM="${3:-1}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
done_matches=0
killed=0
killed_after_result=0
lost=0
corrupt=0
games_in_file() { sed -n 's/.*"TotalGames": \([0-9]*\).*/\1/p' "$data/GameData.json" | head -n 1; }
for ((i = 1; i <= kills; i++)); do
  # Line-buffered, so a result the game printed is in the file the moment it is printed.
  stdbuf -oL "$game" --headless --scene GamePlay --seed "$i" --data-dir "$data" >"$data/out" 2>&1 &
  pid=$!
  if [ $((RANDOM % 2)) = 0 ]; then
    sleep "$(printf '%d.%03d' $((RANDOM % 3)) $((RANDOM % 1000)))"
  else
    while kill -0 "$pid" 2>/dev/null && ! grep -q '^result:' "$data/out"; do sleep 0.002; done
    sleep "$(printf '0.%03d' $((RANDOM % 10)))"
  fi
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=$?
  reported=0
  grep -q '^result:' "$data/out" && reported=1
  done_matches=$((done_matches + reported))
  # 128 + SIGKILL: the kill landed while the game ran (else it had ended on its own).
  if [ "$status" = 137 ]; then
    killed=$((killed + 1))
    killed_after_result=$((killed_after_result + reported))
  fi
  # The next start must read the save without a word of complaint.
  if ! "$game" --headless --scene Startup --seconds 0.05 --data-dir "$data" --log-stderr >"$data/check" 2>&1 ||
      grep -qE 'could not be read|restored from the backup|, [1-9][0-9]* errors logged' "$data/check"; then
    corrupt=$((corrupt + 1))
    echo "run $i: the next start complained:"; grep -E 'error|warning' "$data/check" | head -3
  fi
  got=$(games_in_file)
  if [ "${got:-0}" -lt "$done_matches" ]; then
    lost=$((lost + 1))
    echo "run $i: $done_matches matches reported done, the save holds ${got:-none}"
  fi
done
echo "$kills runs, $killed killed ($killed_after_result after the result), $done_matches matches reported done," \
  "$(games_in_file) in the save: $lost lost, $corrupt corrupt"
[ "$lost" = 0 ] && [ "$corrupt" = 0 ] && echo "no save lost or corrupt"
