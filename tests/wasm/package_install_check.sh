#!/usr/bin/env bash
# The npm package as a user gets it: the .tgz installed offline into a new
# project of its own; imported by its name from an ES module and required
# from CommonJS; its table tests run from there; and `npx numerant`, the
# program, against the native numerant-186: the same bytes on each stream
# and the same exit status.
#   tests/wasm/package_install_check.sh TARBALL SOURCE_DIR REFERENCE_NUMERANT_186
set -euo pipefail
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
reference=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package install check: $*" >&2; exit 1; }
cd "$work"
echo '{ "name": "scratch", "private": true, "type": "module" }' > package.json
npm install --offline --no-audit --no-fund --silent "$tarball"
[ -z "$(ls node_modules | grep -vx numerant)" ] || fail "it brought dependencies: $(ls node_modules)"
# The engine stored once: the one file that holds its bytes (as base64) is
# engine.js, which the ES modules import and the CommonJS one requires.
engine_piece=$(sed -n "s/^export default '\(.\{80\}\).*/\1/p" node_modules/numerant/engine.js)
[ -n "$engine_piece" ] || fail "engine.js holds no engine"
holders=$(grep -rlF -- "$engine_piece" node_modules/numerant | sort | tr '\n' ' ')
[ "$holders" = "node_modules/numerant/engine.js " ] || fail "the engine is stored in: $holders"
mkdir test
cp "$source/js/test/package.mjs" "$source/js/test/convert.test.mjs" test/
node -e "import('numerant').then((n) => { if (n.convert(10, 2, '14.5') !== '1110.1') process.exit(1); })" ||
  fail "import('numerant') does not convert"
# CommonJS, as node requires a package: ready at once.
node --input-type=commonjs -e "
  const n = require('numerant');
  if (n.convert(10, 2, '14.5') !== '1110.1') process.exit(1);
  if (require('numerant/package.json').version !== n.version) process.exit(2);
  if (require('numerant/init').convert !== n.convert) process.exit(3);" ||
  fail "require('numerant') does not convert, or its version is not the package's"
env -u NUMERANT_PACKAGE NUMERANT_CASES="$source/tests/cases/conversions.tsv" node --test test/
# The program: a few command lines of each kind, and three hundred numbers.
numbers=$(node -e "
  let x = 7; const digits = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  const next = () => (x = (x * 1103515245 + 12345) % 2147483648);
  const out = [];
  for (let i = 0; i < 300; ++i) {
    let t = next() % 4 === 0 ? '-' : '';
    for (let n = 1 + next() % 40; n > 0; --n) t += digits[next() % 36];
    if (next() % 3 === 0) t += '.' + digits[next() % 36];
    out.push(t);
  }
  console.log(out.join(' '));")
while read -r -a args; do
  got=$(npx --no-install numerant "${args[@]}" 2>"$work/err"; echo "status $?")
  want=$( (exec -a numerant "$reference" "${args[@]}") 2>"$work/want-err"; echo "status $?")
  [ "$got" = "$want" ] || fail "npx numerant ${args[*]:0:4}...: standard output differs:
$(diff <(echo "$want") <(echo "$got") | head -n 5)"
  cmp -s "$work/err" "$work/want-err" || { diff "$work/want-err" "$work/err" | head -5; fail "npx numerant ${args[*]:0:4}...: standard error differs"; }
done <<LINES

--help
10
10 2 14.5 2.25
10 2 12A 1.2.3 7
37 2 1
10 2 $(printf '1%.0s' {1..82}) -0.1
36 3 $numbers
LINES
# On a terminal (script(1)'s), each message beside its number, as the
# program writes them: the order of the two streams' writes (npm's progress
# spinner, which it draws on a terminal, off).
for args in "10 2 12A 7 1.2.3 -0.5 G 8" "37 2 1 2"; do
  # shellcheck disable=SC2086
  # (script returns the command's status, the count converted.)
  got=$(npm_config_progress=false script -qec "npx --no-install numerant $args" /dev/null || true)
  want=$(script -qec "$reference $args" /dev/null || true)
  [ "$got" = "$want" ] || fail "npx numerant $args on a terminal: the order differs:
$(diff <(echo "$want") <(echo "$got") | head -n 8)"
done
# In node, import and require give the one engine: one RefusalError class,
# whichever way a refusal was made.
node --input-type=module -e "
  import { RefusalError, convert, version } from 'numerant';
  import { RefusalError as FromInit } from 'numerant/init';
  import { createRequire } from 'node:module';
  const required = createRequire(import.meta.url)('numerant');
  let refusal;
  try { required.convert(10, 2, '12A'); } catch (error) { refusal = error; }
  if (RefusalError !== required.RefusalError || FromInit !== RefusalError ||
      !(refusal instanceof RefusalError) || convert(10, 2, '14.5') !== '1110.1' || !version) {
    console.error('two packages in one process: import and require differ');
    process.exit(1);
  }" || fail "import and require give two RefusalError classes"
echo "package install check: passed"
