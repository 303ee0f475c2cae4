#!/usr/bin/env bash
# Checks what a user installs: `cmake --install` into a temporary prefix, the
# manual page through man. (The library's consumers are the CTest tests
# library.*; the Debian packages, tests/package_check.sh.)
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
for file in bin/numerant bin/numerant-8086 bin/numerant-186 share/man/man1/numerant.1.gz \
            share/doc/numerant/README.md share/doc/numerant/copyright \
            include/numerant/convert.hpp lib/cmake/numerant/numerantConfig.cmake; do
  [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
# The Debian packages' own files belong to the packages alone.
for file in share/lintian share/doc/libnumerant-dev share/doc/numerant/changelog.gz; do
  [ ! -e "$prefix/$file" ] || fail "a plain install holds $file"
done
# numerant.pc names the prefix installed to.
grep -qx "prefix=$prefix" "$prefix"/lib*/pkgconfig/numerant.pc ||
  fail "numerant.pc: $(grep '^prefix=' "$prefix"/lib*/pkgconfig/numerant.pc)"
expect_line "the installed numerant" "$prefix/bin/numerant"
man -l "$prefix/share/man/man1/numerant.1.gz" 2>/dev/null | grep -q "convert numbers between any two bases" ||
  fail "man -l does not show the page"

[ "$(readlink "$prefix/bin/numerant")" = numerant-186 ] || fail "numerant is not a link to numerant-186"
for page in numerant-8086 numerant-186; do
  [ "$(readlink "$prefix/share/man/man1/$page.1.gz")" = numerant.1.gz ] || fail "no page $page(1)"
done
echo "install check: passed"
