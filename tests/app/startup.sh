#!/bin/sh
# The real game on a fresh data folder with no network: the start-up reaches the menus, and each
# fault that stops it leaves the player on a popup with a way on instead.
set -eu
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$game" --headless --data-dir "$dir/fresh" >"$dir/out" 2>&1 || { cat "$dir/out"; echo "fresh start-up failed"; exit 1; }
grep -q "scene 'UIScene' reached" "$dir/out" || { cat "$dir/out"; echo "the menus were not reached"; exit 1; }
test -f "$dir/fresh/GameData.json" || { echo "no save file"; exit 1; }
test "$(stat -c %a "$dir/fresh/backend/auth.json")" = 600 || { echo "auth.json is not private"; exit 1; }
grep -q '"name":"Main_Menu_"' "$dir/fresh/backend/analytics.jsonl" || { echo "no menu event"; exit 1; }
# The chain's lines come in order.
grep -n -e "Internet connection confirmed" -e "Signed in anonymously" -e "Current App Version" \
  -e "Update Required: False" -e "Event logged successfully: Main_Menu_" "$dir/out" | cut -d: -f1 >"$dir/order"
sort -n "$dir/order" | cmp -s - "$dir/order" && test "$(wc -l <"$dir/order")" = 5 || { cat "$dir/out"; echo "lines out of order"; exit 1; }

row() {
  fault="$1"
  line="$2"
  rm -rf "$dir/data"
  code=0
  "$game" --headless --data-dir "$dir/data" --seconds 30 --exit-on-scene UIScene --fault "$fault" >"$dir/out" 2>&1 || code=$?
  if [ "$code" != 3 ] || ! grep -qF -- "$line" "$dir/out" || ! grep -q "the active scene is 'Startup'" "$dir/out"; then
    cat "$dir/out"
    echo "row $fault: exit $code"
    exit 1
  fi
}
offline="[FirebaseInitializer] No internet popup displayed."
failed="[FirebaseInitializer] Start-up failed popup displayed."
row reachability=none "$offline"
row "probe=error:Cannot resolve host" "$offline"
row probe=hang "$offline"
row dependency=UnavailableOther "$failed"
row dependency=fault:boom "$failed"
row signin=fault:denied "$failed"
row rc.instance=fault:x "$failed"
row rc.settings=fail "$failed"
row rc.fetch=hang "$failed"
row rc.fetch=fail:quota "$failed"
row rc.activate=fail "$failed"
row rc.value.latest_app_version=99.0.0 "Update Required: True"
echo "start-up rows passed"
