#!/bin/sh
# Runs a browser test once its tools from npm are there, looked for when it
# runs (not when the build was configured), so that `npm ci --prefix
# web/test` and a test run are all it takes; without them, says so.
#   tests/wasm/with_page_tools.sh COMMAND...
tools=$(dirname "$0")/../../web/test/node_modules/puppeteer-core/package.json
if [ ! -f "$tools" ]; then
  echo 'numerant: the page tests need their tools from npm: run npm ci --prefix web/test (and install chromium), then test again.' >&2
  exit 1
fi
exec "$@"
