#!/usr/bin/env bash
# The Debian packages as a user gets them: built from a /usr configuration,
# lintian-clean (errors and warnings fail; each override is justified in
# packaging/numerant.lintian-overrides), installed with dpkg, used (the
# command, its manual pages, a program built against libnumerant-dev with
# find_package and with pkg-config), and removed again.
# A build with BUILD_SHARED_LIBS=ON makes a third package, the shared library
# libnumerant-convert1, on which libnumerant-dev then depends.
# Needs root (dpkg -i), lintian and man-db: CI runs it on a throwaway machine.
# Usage: tests/package_check.sh BUILD_DIR (configured with -DCMAKE_INSTALL_PREFIX=/usr)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
fail() { echo "package check: $*" >&2; exit 1; }
installed=()
cleanup() {
  [ ${#installed[@]} -eq 0 ] || dpkg -r "${installed[@]}" >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

grep -q "CMAKE_INSTALL_PREFIX:PATH=/usr$" "$build/CMakeCache.txt" ||
  fail "configure $build with -DCMAKE_INSTALL_PREFIX=/usr"
shared=false
grep -qi "^BUILD_SHARED_LIBS:[A-Z]*=\(on\|true\|yes\|1\)$" "$build/CMakeCache.txt" && shared=true
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/numerant_*.deb "$build"/libnumerant-dev_*.deb)
packages=(numerant libnumerant-dev)
if $shared; then
  debs+=("$build"/libnumerant-convert1_*.deb)
  packages+=(libnumerant-convert1)
fi
for deb in "${debs[@]}"; do [ -f "$deb" ] || fail "no package $deb"; done

# lintian: nothing at error or warning level, overrides only where justified.
lintian --fail-on error,warning "${debs[@]}" ||
  fail "lintian reports the above"

# The canary: the same package without its override must fail lintian, so a
# lintian that reports nothing, or a --fail-on that fails nothing, shows.
dpkg-deb -R "$build"/numerant_*.deb "$work/unjustified"
rm "$work/unjustified/usr/share/lintian/overrides/numerant"
dpkg-deb -b "$work/unjustified" "$work/unjustified.deb" >/dev/null
if lintian --fail-on error,warning "$work/unjustified.deb" >/dev/null 2>&1; then
  fail "lintian passes a statically linked program without its override"
fi

# What each package holds, and what it needs.
programs=$(dpkg-deb -c "$build"/numerant_*.deb)
development=$(dpkg-deb -c "$build"/libnumerant-dev_*.deb)
grep -q "usr/bin/numerant -> numerant-186" <<<"$programs" ||
  fail "/usr/bin/numerant is not a link to numerant-186"
if grep -q "usr/include\|\.a$\|cmake/numerant" <<<"$programs"; then
  fail "the program package holds development files"
fi
if grep -q "usr/bin" <<<"$development"; then fail "the development package holds programs"; fi
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
if $shared; then
  # The runtime package: the library under its SONAME, its shlibs line, the
  # ldconfig trigger and no maintainer script; -dev: the link, depending
  # on the runtime package of the same version.
  runtime=$(dpkg-deb -c "$build"/libnumerant-convert1_*.deb)
  grep -q "usr/lib/$multiarch/libnumerant-convert.so.1 -> " <<<"$runtime" ||
    fail "the runtime package has no libnumerant-convert.so.1"
  grep -q "usr/lib/$multiarch/libnumerant-convert.so -> libnumerant-convert.so.1" <<<"$development" ||
    fail "the development package has no link libnumerant-convert.so"
  if grep "\.so" <<<"$development" | grep -qv " -> "; then fail "-dev holds a shared object"; fi
  control=$(dpkg-deb --ctrl-tarfile "$build"/libnumerant-convert1_*.deb | tar -t)
  grep -qx "./triggers" <<<"$control" || fail "the runtime package has no triggers file"
  if grep -q "postinst\|postrm" <<<"$control"; then fail "the runtime package has maintainer scripts"; fi
  [ "$(dpkg-deb --ctrl-tarfile "$build"/libnumerant-convert1_*.deb | tar -xO ./shlibs)" = \
    "libnumerant-convert 1 libnumerant-convert1 (>= 1.0.0)" ] || fail "the shlibs file"
  dpkg-deb -f "$build"/libnumerant-dev_*.deb Depends | grep -q "libnumerant-convert1 (= " ||
    fail "libnumerant-dev does not depend on libnumerant-convert1"
else
  grep -q "usr/lib/$multiarch/libnumerant-convert.a" <<<"$development" ||
    fail "the library is not in /usr/lib/$multiarch"
fi

dpkg -i "${debs[@]}" >/dev/null
installed=("${packages[@]}")
[ "$(numerant 10 2 14.5)" = "(10) : 14.5 -> (2) : 1110.1" ] || fail "numerant 10 2 14.5: $(numerant 10 2 14.5)"
for page in numerant numerant-8086 numerant-186 numerant-287; do
  man -w "$page" >/dev/null || fail "man -w $page finds no page"
done
man numerant 2>/dev/null | grep -q "SEE ALSO" || fail "man numerant shows no SEE ALSO"

cmake -S "$source/tests/consumer" -B "$work/consumer" >/dev/null
cmake --build "$work/consumer" >/dev/null
[ "$("$work/consumer/consumer" 14.5)" = "1110.1" ] || fail "the find_package consumer"
if $shared; then
  objdump -p "$work/consumer/consumer" | grep -q "NEEDED *libnumerant-convert.so.1" ||
    fail "the consumer does not load the shared library"
fi
# pkg-config sees /usr/include and /usr/lib/<triplet> as the system's own.
[ -z "$(pkg-config --cflags-only-I --libs-only-L numerant)" ] ||
  fail "pkg-config names system folders: $(pkg-config --cflags-only-I --libs-only-L numerant)"
# shellcheck disable=SC2046
c++ -std=c++20 "$source/tests/consumer/main.cpp" $(pkg-config --cflags --libs numerant) -o "$work/pc"
[ "$("$work/pc" 14.5)" = "1110.1" ] || fail "the pkg-config consumer"

dpkg -r "${installed[@]}" >/dev/null
installed=()
! command -v numerant >/dev/null || fail "numerant is still there after dpkg -r"
[ ! -e "/usr/lib/$multiarch/libnumerant-convert.so.1" ] || fail "the library is still there after dpkg -r"
echo "package check: passed"
