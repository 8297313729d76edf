#!/usr/bin/env bash
# Plays the same seeded headless matches with two builds of the game and fails when their output
# differs in anything but the data folder's name: a build's flags must not change what is played.
# usage: same-matches.sh GAME_A GAME_B [SEED...]   (default seeds: 1 7)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 GAME_A GAME_B [SEED...]" >&2; exit 2; }
a=$1 b=$2
shift 2
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 7)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
for seed in "${seeds[@]}"; do
  for side in a b; do
    game=$a
    [ $side = b ] && game=$b
    mkdir -p "$work/$side$seed"
    "$game" --headless --scene GamePlay --seed "$seed" --log-stderr --data-dir "$work/$side$seed" >"$work/$side$seed.out" 2>&1
    sed -i "s#$work/$side$seed#DATA#g" "$work/$side$seed.out"
  done
  if ! diff -q "$work/a$seed.out" "$work/b$seed.out" >/dev/null; then
    echo "same-matches: seed $seed plays differently in $a and $b:" >&2
    diff "$work/a$seed.out" "$work/b$seed.out" | head -20 >&2
    exit 1
  fi
  echo "same-matches: seed $seed plays the same ($(wc -l <"$work/a$seed.out") lines)"
done
