#!/usr/bin/env bash
# Checks what a user installs: `cmake --install` into a temporary prefix, the
# manual page through man, and the Debian package unpacked and run. (The
# library's consumers are the CTest tests library.*.)
# Usage: tests/install_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install check: $*" >&2; exit 1; }
expect_line() {  # expect_line WHAT COMMAND...: the command prints the 14.5 line
  local got
  got=$("${@:2}" 10 2 14.5) || true
  [ "$got" = "(10) : 14.5 -> (2) : 1110.1" ] || fail "$1 printed: $got"
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/numerant bin/numerant-8086 bin/numerant-186 share/man/man1/numerant.1 \
            share/doc/numerant/README.md share/doc/numerant/LICENSE \
            include/numerant/convert.hpp lib/cmake/numerant/numerantConfig.cmake; do
  [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
expect_line "the installed numerant" "$prefix/bin/numerant"
man -l "$prefix/share/man/man1/numerant.1" 2>/dev/null | grep -q "convert numbers between any two bases" ||
  fail "man -l does not show the page"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/numerant_*.deb | head -n 1)
dpkg-deb -x "$deb" "$work/deb"
expect_line "the packaged numerant" "$work/deb/usr/bin/numerant"
dpkg-deb -f "$deb" Depends | grep -q libc6 || fail "the package declares no dependencies"
[ -e "$work/deb/usr/share/man/man1/numerant.1.gz" ] || [ -e "$work/deb/usr/share/man/man1/numerant.1" ] ||
  fail "the package lacks the manual page"

echo "install check: 1 passed, 0 failed"
