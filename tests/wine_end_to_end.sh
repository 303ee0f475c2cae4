#!/usr/bin/env bash
# A Windows build's end-to-end suite under wine, in the build's own wine
# prefix (build-wine/TRIPLET), one program at a time: wine's server is shared
# by every program it runs. Now and then a wine start fails in wine itself
# ("ShellExecuteEx failed", the program never run; "Inconsistency detected by
# ld.so" as wine exits; an "Unhandled page fault" in wine's own code): the
# tests run such a program again themselves, on those messages alone. The
# output-failure tests hand the program streams they cannot read back (a full
# device, a closed stream), so they cannot see the message; they alone may
# run up to three times.
# Usage: tests/wine_end_to_end.sh TRIPLET   (from the source folder)
set -euo pipefail
export WINEPREFIX=$PWD/build-wine/$1
ctest --test-dir "build-wine-e2e-$1" --output-on-failure -R '^e2e[.]' \
  -E '^e2e[.]OutputFailure[.]' --no-tests=error
ctest --test-dir "build-wine-e2e-$1" --output-on-failure -R '^e2e[.]OutputFailure[.]' \
  --no-tests=error --repeat until-pass:3
