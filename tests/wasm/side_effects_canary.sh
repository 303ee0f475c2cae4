#!/bin/sh
# The bundle test's canary: the package marked "sideEffects": false, which
# lets a bundler drop the wait for the engine from 'numerant' itself. Where
# WebAssembly compiles only asynchronously, the esbuild, webpack and rollup
# bundles of it must then fail the test.
#   tests/wasm/side_effects_canary.sh PACKAGE_DIR web/test/bundle.test.mjs
set -eu
package=$1
bundle_test=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$package" "$work/js"
node -e "
  const fs = require('fs');
  const manifest = JSON.parse(fs.readFileSync(process.argv[1], 'utf8'));
  fs.writeFileSync(process.argv[1], JSON.stringify({ ...manifest, sideEffects: false }));" "$work/js/package.json"
NUMERANT_PACKAGE="$work/js" node --test --test-concurrency=1 "$bundle_test" >"$work/out" 2>&1 || true
for bundler in esbuild webpack rollup; do
  grep -q "^not ok [0-9]* - $bundler: the bundle converts where it compiles only asynchronously" "$work/out" || {
    echo "side effects canary: $bundler's bundle of a package without its engine wait was not caught" >&2
    exit 1
  }
done
echo "side effects canary: caught by each bundler's test"
