#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a time budget.
#   bash scripts/fuzz.sh [seconds per target, default 30] [target ...]
# New inputs go to a scratch folder; the seeds in fuzz/corpus/<name> stay as they are.
# A crash leaves its input in build-fuzz/artifacts and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/fuzz_*; do targets+=("$(basename "$exe")"); done
fi
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for name in "${targets[@]}"; do
  seeds="fuzz/corpus/${name#fuzz_}"
  scratch=$(mktemp -d)
  echo "== $name for ${seconds}s"
  log="build-fuzz/artifacts/$name.log"
  rc=0
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix=build-fuzz/artifacts/"$name"- -print_final_stats=1 "$scratch" "$seeds" >"$log" 2>&1 || rc=$?
  grep -E "^stat::number_of_executed_units|==[0-9]+==ERROR|^SUMMARY|runtime error|^artifact_prefix|Test unit written" "$log" || true
  rm -rf "$scratch"
  if [ "$rc" -ne 0 ]; then
    echo "$name FAILED (exit $rc)"
    status=1
  fi
done
exit $status
