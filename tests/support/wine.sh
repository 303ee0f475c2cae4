#!/bin/sh
# wine.sh PROGRAM [ARGUMENTS...]: runs a Windows program under wine, its
# streams, arguments and status passed straight through (exec). A 64-bit
# program (a PE image for x86-64) goes straight to wine's 64-bit loader
# where Debian installs it (/usr/lib/wine/wine64): `wine` itself starts the
# 32-bit loader first, which then hands a 64-bit program over, and that
# start takes about twice as long (0.07 s against 0.03-0.04 s on one core
# here). Any other program, or a machine without that loader, goes through
# the first `wine` on PATH. (NUMERANT_WINE64 names another 64-bit loader: a
# stand-in, for tests/wine_check.sh.)
set -eu
loader=${NUMERANT_WINE64:-/usr/lib/wine/wine64}

# x86_64 PROGRAM: PROGRAM is a PE image whose machine is x86-64 (0x8664):
# "PE\0\0" at the offset the 32-bit little-endian word at 0x3C gives, the
# machine's two bytes, low first, after it.
x86_64() {
  [ -f "$1" ] && [ -r "$1" ] || return 1
  offset=$(od -An -tu1 -j60 -N4 "$1" 2>/dev/null |
    awk 'NF == 4 {print $1 + 256 * ($2 + 256 * ($3 + 256 * $4))}')
  [ -n "$offset" ] || return 1
  header=$(od -An -tx1 -j"$offset" -N6 "$1" 2>/dev/null | tr -d ' \n')
  [ "$header" = "504500006486" ]
}

if [ $# -gt 0 ] && [ -x "$loader" ] && x86_64 "$1"; then
  # As Debian's `wine` sets it when it runs this loader itself: the loader
  # that wine's own processes are started with.
  WINELOADER=$loader
  export WINELOADER
  exec "$loader" "$@"
fi
exec wine "$@"
