#!/usr/bin/env bash
# The README's first command, as a new user runs it in the source folder:
# it builds the program alone (no test) in build/ and prints the example's
# two lines. The command is read from the README (tests/docs_commands.py).
#   tests/readme_example_check.sh JOBS
set -euo pipefail
jobs=${1:-1}
command=$(python3 tests/docs_commands.py show README.md 'cmake -S . -B build && cmake --build build -j"$(nproc)" --target')
example=$(eval "$command") || true
[ "$(tail -n 2 <<<"$example")" = $'(10) : 14.5 -> (2) : 1110.1\n(10) : 2.25 -> (2) : 10.01' ] ||
  { echo "the README's example printed: $example" >&2; exit 1; }
[ ! -e build/tests/unit_tests_186 ] || { echo "the README's example built the tests" >&2; exit 1; }
echo "the README's example: passed"
