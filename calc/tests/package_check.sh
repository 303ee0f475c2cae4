#!/usr/bin/env bash
# The Calc add-in's Debian package as a user gets it: made by cpack in the
# calc build, lintian-clean (errors and warnings fail), installed with apt,
# then a sheet converting in a fresh profile, with no unopkg (the office
# finds the extension in its shared extensions folder), and removed again.
# Needs root (apt-get install) and lintian: CI runs it on a throwaway machine.
# It is installed by the command docs/calc.md gives, as written there (its
# build folder this one).
# Usage: calc/tests/package_check.sh BUILD_DIR (the calc preset's build)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
export DEBIAN_FRONTEND=noninteractive
docs_build_folder=build-calc
. "$source/tests/support/package_check_helpers.sh"
fail() { echo "calc package check: $*" >&2; exit 1; }
package=libreoffice-numerant
installed=false
work=$(mktemp -d)
cleanup() {
  if $installed; then apt-get remove -y "$package" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(made_package "$package")
folder=/usr/lib/libreoffice/share/extensions/numerant
for file in numerant_calc.so numerant.rdb numerant.components description.xml META-INF/manifest.xml; do
  grep -q " .$folder/$file$" <<<"$(dpkg-deb -c "$deb")" || fail "the package has no $folder/$file"
done

eval "$(docs_command docs/calc.md 'sudo apt install ./build-calc/')" </dev/null >/dev/null
installed=true
# A sheet as a file stores the function: by its programmatic name.
cat >"$work/sheet.fods" <<'SHEET'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
  office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet><table:table table:name="Sheet1"><table:table-row>
  <table:table-cell table:formula="of:=ORG.NUMERANT.CALC.NUMERANT.NUMERANT(&quot;14.5&quot;;10;2)"/>
 </table:table-row></table:table></office:spreadsheet></office:body>
</office:document>
SHEET
HOME=$work soffice -env:UserInstallation="file://$work/profile" --headless --convert-to csv \
  --outdir "$work" "$work/sheet.fods" >/dev/null 2>&1
[ "$(cat "$work/sheet.csv")" = "1110.1" ] || fail "a fresh profile's sheet gave: $(cat "$work/sheet.csv")"

apt-get remove -y "$package" >/dev/null
installed=false
[ ! -e "$folder" ] || fail "$folder is still there after apt-get remove"
echo "calc package check: passed"
