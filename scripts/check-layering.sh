#!/usr/bin/env bash
# Fails when a source file includes a header of a folder it must not use: each folder may use only
# the folders listed for it below (its own included). What must reach upward goes through a small
# interface that the lower folder declares and the higher one implements.
# usage: check-layering.sh [ROOT]   (default: the repository this script is in)
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

declare -A allowed=(
  [engine]="engine"
  [data]="engine data"
  [audio]="engine data audio"
  [services]="engine data services"
  [rally]="engine data audio services rally"
  [players]="engine data audio services rally players"
  [stadium]="engine data audio services rally stadium"
  [match]="engine data audio services rally players match"
  [modes]="engine data audio services rally players stadium match modes"
  [frontend]="engine data audio services rally players stadium match frontend"
)
# The engine's tests see only the engine and the engine's own test support.
allowed[tests/engine]="engine tests/support/TestRun.h tests/support/RenderTest.h"

bad=0
for folder in "${!allowed[@]}"; do
  dir="$root/$folder"
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    target=$(sed -E 's/^[^"]*"([^"]+)".*$/\1/' <<<"${rest#*:}")
    ok=0
    for a in ${allowed[$folder]}; do
      case "$target" in "$a" | "$a"/*) ok=1; break ;; esac
    done
    # A header beside the including file (no folder in its path) is the folder's own.
    case "$target" in */*) ;; *) ok=1 ;; esac
    if [ "$ok" = 0 ]; then
      echo "${file#"$root"/}:$line: $folder must not include \"$target\" (it may use: ${allowed[$folder]})"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' 2>/dev/null)
done
if [ "$bad" = 0 ]; then
  echo "layering: every include goes down"
fi
exit "$bad"
