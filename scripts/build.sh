#!/usr/bin/env bash
# Configures and builds one preset (default: "default"), installing dependencies first. The
# "release" preset is first profiled by seeded headless runs of an instrumented build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
bash scripts/build-benchmark.sh
if [ "$preset" = release ]; then
  profiles=$(bash scripts/train-profiles.sh)
  cmake --preset release -DPICKLEBALL_PGO_STAMP="$profiles" >/dev/null
else
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset"
