#!/usr/bin/env bash
# Each canary a checker leans on, by name, is among a build's tests (which
# ran them): one lost, a checker could be lost unseen.
#   tests/canaries_check.sh BUILD_FOLDER NAME...   (NAME of canary.NAME)
set -euo pipefail
build=$1
listed=$(ctest --test-dir "$build" -N -R '^canary[.]')
for canary in "${@:2}"; do
  grep -q "canary[.]$canary\$" <<<"$listed" || { echo "the canary $canary is missing from $build" >&2; exit 1; }
done
echo "canaries in $build: all $(( $# - 1 )) there"
