#!/usr/bin/env bash
# The npm package's TypeScript declarations: js/test/types.ts compiles
# against the built package under --strict, its marked misuses included as
# errors (tsc from web/test's tools).
#   tests/wasm/types_check.sh PACKAGE_DIR SOURCE_DIR
set -euo pipefail
package=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tsc=$source/web/test/node_modules/.bin/tsc
[ -x "$tsc" ] || { echo "no tsc: run npm ci --prefix web/test" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/node_modules"
ln -s "$package" "$work/node_modules/numerant"
cp "$source/js/test/types.ts" "$work/"
echo '{ "type": "module" }' > "$work/package.json"
cd "$work"
"$tsc" --noEmit --strict --noUnusedLocals false --target es2022 --module nodenext \
  --moduleResolution nodenext types.ts
echo "the declarations hold"
