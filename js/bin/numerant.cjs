#!/usr/bin/env node
// npx numerant INPUT_BASE OUTPUT_BASE NUMBER...: the program itself, the
// text numerant-186 writes on each stream and its exit status (the help
// text names it "numerant"), in the order it writes them: each number's
// messages on standard error, its line on standard output, then for a
// refused number its error line, so that on a terminal each message stands
// beside its number.
'use strict';
const { run } = require('../index.cjs');

const args = process.argv.slice(2);
if (args.length <= 2) {
  const { stdout, stderr, status } = run(args);
  process.stdout.write(stdout);
  process.stderr.write(stderr);
  process.exitCode = status;
} else {
  // One number at a time: the same text on each stream as one run gives,
  // and the status the count converted, modulo 256.
  let converted = 0;
  for (const number of args.slice(2)) {
    const { stdout, stderr, status } = run([args[0], args[1], number]);
    const trailer = `Error converting number ${number}\n\n`;
    const refused = stderr.endsWith(trailer);
    const head = refused ? stderr.slice(0, stderr.length - trailer.length) : stderr;
    if (head) process.stderr.write(head);
    if (stdout) process.stdout.write(stdout);
    if (refused) process.stderr.write(trailer);
    converted += status;
  }
  process.exitCode = converted % 256;
}
