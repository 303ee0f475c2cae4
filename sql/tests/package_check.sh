#!/usr/bin/env bash
# The database extensions' Debian packages as a user gets them, made by
# cpack in the sql build, each lintian-clean (errors and warnings fail),
# installed with apt, used and removed again: the PostgreSQL extension's,
# its files where pg_config says the server looks (its update scripts
# among them), CREATE EXTENSION in a fresh cluster of pg_virtualenv
# converting; and the SQLite module's, loaded by the sqlite3 shell from
# where the package puts it.
# Needs root (apt-get install), lintian, sqlite3 and postgresql-common's
# pg_virtualenv: CI runs it on a throwaway machine.
# Each is installed and used by the commands docs/databases.md gives, as
# written there (its build folder this one).
# Usage: sql/tests/package_check.sh BUILD_DIR (the sql preset's build)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
export DEBIAN_FRONTEND=noninteractive
docs_build_folder=build-sql
. "$source/tests/support/package_check_helpers.sh"
fail() { echo "postgresql package check: $*" >&2; exit 1; }
major=$(pg_config --version | sed 's/^PostgreSQL \([0-9]*\).*/\1/')
package=postgresql-$major-numerant
sqlite_package=libsqlite3-mod-numerant
installed=false
work=$(mktemp -d)
cleanup() {
  if $installed; then apt-get remove -y "$package" "$sqlite_package" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(made_package "$package")

contents=$(dpkg-deb -c "$deb")
for file in "$(pg_config --pkglibdir)/numerant.so" "$(pg_config --sharedir)/extension/numerant.control" \
            "$(pg_config --sharedir)/extension/numerant--1.0.sql" \
            "$(pg_config --sharedir)/extension/numerant--1.0.0--1.0.sql"; do
  grep -q " .$file" <<<"$contents" || fail "the package has no $file"
done
dpkg-deb -f "$deb" Depends | grep -q "^postgresql-$major" || fail "it does not depend on postgresql-$major"

eval "$(docs_command docs/databases.md 'sudo apt install ./build-sql/postgresql-')" </dev/null >/dev/null
installed=true
# A fresh cluster, dropped after whatever the result.
# (pg_virtualenv says what it does on standard output: the answer goes to
# a file.)
# (The program's status is the count it converted.)
expected=$({ "$build/numerant-186" 36 10 -ZZ.Z || true; } | sed 's/.* : //')
pg_virtualenv -v "$major" sh -c "$(docs_command docs/databases.md 'psql -c') >'$work/converted'" \
  >/dev/null
grep -qx " *$expected" "$work/converted" ||
  fail "CREATE EXTENSION numerant and a conversion gave $(cat "$work/converted"), not $expected"

apt-get remove -y "$package" >/dev/null
installed=false
[ ! -e "$(pg_config --pkglibdir)/numerant.so" ] || fail "numerant.so is still there after apt-get remove"
echo "postgresql package check: passed"

# The SQLite module's package, where its description says it is.
sqlite_deb=$(made_package "$sqlite_package")
module=$(dpkg-deb -f "$sqlite_deb" Description | sed -n 's@.*\(/usr/lib/[^)]*/numerant/sqlite/numerant\)).*@\1@p')
[ -n "$module" ] || fail "the $sqlite_package description names no module to .load"
grep -q " .$module.so$" <<<"$(dpkg-deb -c "$sqlite_deb")" || fail "the package has no $module.so"
eval "$(docs_command docs/databases.md 'sudo apt install ./build-sql/libsqlite3-mod-')" </dev/null \
  >/dev/null
installed=true
converted=$(sqlite3 :memory: ".load $module" "SELECT numerant_convert('14.5', 10, 2);")
[ "$converted" = "1110.1" ] || fail ".load $module and a conversion gave: $converted"
converted=$(eval "$(docs_command docs/databases.md 'sqlite3 :memory:')")
[ "$converted" = "1110.1" ] || fail "docs/databases.md's sqlite3 command gave: $converted"
apt-get remove -y "$sqlite_package" >/dev/null
installed=false
[ ! -e "$module.so" ] || fail "$module.so is still there after apt-get remove"
echo "sqlite package check: passed"

# The MariaDB module's package: the module where Debian's server loads its
# plugins, the script that creates the functions; a throw-away server over
# that folder creating and calling them.
mariadb_package=mariadb-plugin-numerant
mariadb_deb=$(made_package "$mariadb_package")
plugins=/usr/lib/mysql/plugin
script=/usr/share/$mariadb_package/numerant_mariadb.sql
for file in "$plugins/numerant_mariadb.so" "$script"; do
  grep -q " .$file$" <<<"$(dpkg-deb -c "$mariadb_deb")" || fail "the package has no $file"
done
eval "$(docs_command docs/databases.md 'sudo apt install ./build-sql/mariadb-plugin-')" </dev/null \
  >/dev/null
trap 'apt-get remove -y "$mariadb_package" >/dev/null 2>&1 || true; cleanup' EXIT
# The page's two statements, against a throw-away server whose socket the
# client finds in its option file (~/.my.cnf, HOME a folder of the test's).
mkdir "$work/home"
converted=$(python3 "$(dirname "$0")/mariadb_server.py" "$plugins" -- sh -c \
  "export HOME='$work/home'
   printf '[client]\\nsocket=%s\\n' \"\$NUMERANT_MARIADB_SOCKET\" >\"\$HOME/.my.cnf\"
   $(docs_command docs/databases.md 'sudo mariadb <') &&
   $(docs_command docs/databases.md 'mariadb -e')")
[ "$(tail -n 1 <<<"$converted")" = "$(printf '1110.1\tFF')" ] ||
  fail "the package's CREATE FUNCTION and docs/databases.md's conversion gave: $converted"
apt-get remove -y "$mariadb_package" >/dev/null
[ ! -e "$plugins/numerant_mariadb.so" ] || fail "numerant_mariadb.so is still there after apt-get remove"
echo "mariadb package check: passed"
