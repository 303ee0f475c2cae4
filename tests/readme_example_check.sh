#!/usr/bin/env bash
# The README's first command, as a new user runs it in the source folder:
# it builds the program alone (no test) in build/ and prints the example's
# two lines.
#   tests/readme_example_check.sh JOBS
set -euo pipefail
jobs=${1:-1}
example=$(cmake -S . -B build && cmake --build build -j"$jobs" --target numerant-186 &&
          ./build/numerant-186 10 2 14.5 2.25) || true
[ "$(tail -n 2 <<<"$example")" = $'(10) : 14.5 -> (2) : 1110.1\n(10) : 2.25 -> (2) : 10.01' ] ||
  { echo "the README's example printed: $example" >&2; exit 1; }
[ ! -e build/tests/unit_tests_186 ] || { echo "the README's example built the tests" >&2; exit 1; }
echo "the README's example: passed"
