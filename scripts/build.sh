#!/usr/bin/env bash
# Configures and builds one preset (default: "default"), installing dependencies first.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
bash scripts/build-benchmark.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
