#!/usr/bin/env bash
# The npm package's TypeScript declarations: js/test/types.ts compiles
# against the built package under --strict, its marked misuses included as
# errors; and a user's file through require under node16 resolution and
# under node10 (tsc from web/test's tools).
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
# A CommonJS user under node16 resolution (require: no TS1471 or TS1479),
# and one under node10, which reads no "exports" map: both the package and
# numerant/init have their declarations.
cat > user.cts <<'TS'
import { convert, RefusalError } from 'numerant';
import { ready } from 'numerant/init';
const digits: string = convert(10, 2, '14.5');
const refused: boolean = new Error() instanceof RefusalError;
const started: Promise<void> = ready();
export { digits, refused, started };
TS
"$tsc" --noEmit --strict --target es2022 --module node16 --moduleResolution node16 user.cts
mkdir old && cp user.cts old/user.ts
"$tsc" --noEmit --strict --target es2020 --module commonjs --moduleResolution node10 \
  --ignoreDeprecations 5.0 old/user.ts
echo "the declarations hold"
