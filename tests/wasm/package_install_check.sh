#!/usr/bin/env bash
# The npm package as a user gets it: the .tgz installed offline into a new
# project of its own, imported by its name, its table tests run from there.
#   tests/wasm/package_install_check.sh TARBALL SOURCE_DIR
set -euo pipefail
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo '{ "name": "scratch", "private": true, "type": "module" }' > package.json
npm install --offline --no-audit --no-fund --silent "$tarball"
[ -z "$(ls node_modules | grep -vx numerant)" ] || { echo "it brought dependencies: $(ls node_modules)"; exit 1; }
mkdir test
cp "$source/js/test/package.mjs" "$source/js/test/convert.test.mjs" test/
node -e "import('numerant').then((n) => { if (n.convert(10, 2, '14.5') !== '1110.1') process.exit(1); })"
env -u NUMERANT_PACKAGE node --test test/
