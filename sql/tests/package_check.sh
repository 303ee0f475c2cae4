#!/usr/bin/env bash
# The PostgreSQL extension's Debian package as a user gets it: made by cpack
# in the sql build, lintian-clean (errors and warnings fail), its files where
# pg_config says the server looks, installed with apt, CREATE EXTENSION in a
# fresh cluster of pg_virtualenv converting, and removed again.
# Needs root (apt-get install), lintian and postgresql-common's
# pg_virtualenv: CI runs it on a throwaway machine.
# Usage: sql/tests/package_check.sh BUILD_DIR (the sql preset's build)
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "postgresql package check: $*" >&2; exit 1; }
major=$(pg_config --version | sed 's/^PostgreSQL \([0-9]*\).*/\1/')
package=postgresql-$major-numerant
installed=false
work=$(mktemp -d)
cleanup() {
  if $installed; then apt-get remove -y "$package" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build/${package}_"*.deb)
[ -f "$deb" ] || fail "cpack made no $package package"
lintian --fail-on error,warning "$deb" || fail "lintian reports the above"

contents=$(dpkg-deb -c "$deb")
for file in "$(pg_config --pkglibdir)/numerant.so" "$(pg_config --sharedir)/extension/numerant.control" \
            "$(pg_config --sharedir)/extension/numerant--"; do
  grep -q " .$file" <<<"$contents" || fail "the package has no $file"
done
dpkg-deb -f "$deb" Depends | grep -q "^postgresql-$major" || fail "it does not depend on postgresql-$major"

DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >/dev/null
installed=true
# A fresh cluster, dropped after whatever the result.
# (pg_virtualenv says what it does on standard output: the answer goes to
# a file.)
pg_virtualenv -v "$major" sh -c "psql -X -q -c 'CREATE EXTENSION numerant' &&
  psql -X -A -t -c \"SELECT numerant_convert('14.5', 10, 2)\" >'$work/converted'" >/dev/null
[ "$(cat "$work/converted")" = "1110.1" ] ||
  fail "CREATE EXTENSION numerant and a conversion gave: $(cat "$work/converted")"

apt-get remove -y "$package" >/dev/null
installed=false
[ ! -e "$(pg_config --pkglibdir)/numerant.so" ] || fail "numerant.so is still there after apt-get remove"
echo "postgresql package check: passed"
