#!/bin/sh
# Wrong arguments end with the usage and exit 2; a screenshot that cannot be written exits 1.
game="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0
expect() {
  want="$1"; shift
  "$game" --headless --data-dir "$data" "$@" >"$data/out" 2>&1
  got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: pickleball $* exited $got, expected $want"; sed -n 1,5p "$data/out"; fail=1
  fi
}
expect 2 --seed 18446744073709551616
expect 2 --seed 99999999999999999999999
expect 2 --seed -1
expect 2 --dt 1e-9
expect 2 --dt 0
expect 2 --dt nan
expect 2 --seconds inf
expect 2 --bogus
expect 0 --seed 18446744073709551615 --seconds 0.1
if [ -c /dev/full ]; then
  SDL_VIDEODRIVER=offscreen expect 1 --screenshot /dev/full --at 0.1
fi
[ $fail = 0 ] && echo "bad arguments refused"
