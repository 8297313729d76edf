#!/usr/bin/env bash
# Builds everything and runs every test; the CTest summary is the last thing printed.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
ctest --preset "$preset"
