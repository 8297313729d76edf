#!/usr/bin/env bash
# Builds the instrumented game (build-train) and plays the seeded headless runs whose profiles the
# release build is optimised with, then prints what names those profiles. The runs are played
# again only when the instrumented game changed. A failed run leaves no profiles: the release
# build is then made without them, as the plain build is.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."
cmake --preset train >/dev/null
cmake --build --preset train >&2
game=build-train/app/pickleball
profiles=build-train/profile
stamp=build-train/profile.stamp
# The profiles follow from the instrumented game and the runs below.
identity=$(cat "$game" "$self" | sha1sum | cut -d' ' -f1)
if [ -d "$profiles" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$identity" ]; then
  echo "$identity"
  exit 0
fi
rm -rf "$profiles" "$stamp"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
# Each run starts from a fresh data folder, as a first start does.
run() {
  rm -rf "$data/run" && mkdir -p "$data/run"
  "$game" --headless --data-dir "$data/run" "$@" >"$data/log" 2>&1 || { tail -5 "$data/log" >&2; return 1; }
}
# Matches of seeds the match benchmark (seed 1) does not play, a Lucky Shot round and a start-up.
if run --scene GamePlay --seed 2 && run --scene GamePlay --seed 3 && run --scene GamePlay --seed 4 &&
   run --autoplay --scene LuckyShot --seed 2 && run; then
  echo "$identity" >"$stamp"
  echo "$identity"
else
  echo "train-profiles: a training run failed; the release build is made without profiles." >&2
  rm -rf "$profiles"
  echo none
fi
