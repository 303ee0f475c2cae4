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
#
# Either loader runs with the address space laid out without randomization
# (setarch -R), where the system allows it. Debian's wine has no preloader
# to reserve its fixed addresses before the Linux loader runs, and the
# kernel places the loader's heap anywhere in the gigabyte above it: about
# one start in 5,000 the heap's half megabyte covered 0x7ffe0000, where wine
# maps the shared user data, and the start failed before the program ran
# ("failed to map the shared user data: c0000018"; status 1, and under
# WINEDEBUG=-all nothing on either stream). Without randomization the heap
# sits just above the loader, 47 MB below that page, every time.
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

# The command that runs the loader: setarch -R where it can change the
# process's personality (a container's seccomp filter may refuse it).
fixed_layout=
if setarch -R true 2>/dev/null; then fixed_layout="setarch -R"; fi

if [ $# -gt 0 ] && [ -x "$loader" ] && x86_64 "$1"; then
  # As Debian's `wine` sets it when it runs this loader itself: the loader
  # that wine's own processes are started with.
  WINELOADER=$loader
  export WINELOADER
  exec $fixed_layout "$loader" "$@"
fi
exec $fixed_layout wine "$@"
