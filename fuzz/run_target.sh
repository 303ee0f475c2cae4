#!/usr/bin/env bash
# One fuzzer of build-fuzz/ for about a minute, from its corpus, with a fixed
# seed (so that a run can be repeated); the last lines of its report shown.
# Usage: fuzz/run_target.sh NAME   (fuzz_NAME, from the source folder)
set -euo pipefail
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cd build-fuzz
"./fuzz/fuzz_$1" -max_total_time=60 -seed=20261222 -print_final_stats=1 \
  "$corpus" "../fuzz/corpus/$1" 2>&1 | tail -n 8
