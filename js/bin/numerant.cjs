#!/usr/bin/env node
// npx numerant INPUT_BASE OUTPUT_BASE NUMBER...: the program itself, the
// text numerant-186 writes on each stream and its exit status (the help
// text names it "numerant").
'use strict';
const { run } = require('../index.cjs');

const { stdout, stderr, status } = run(process.argv.slice(2));
process.stdout.write(stdout);
process.stderr.write(stderr);
process.exitCode = status;
