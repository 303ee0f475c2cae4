// Writes the engine module into a JavaScript module of its own, as base64,
// so that the package loads it itself, anywhere: no file read, no fetch,
// no bundler setting. The one copy, engine.js, serves the ES modules and,
// through require, the CommonJS one.   node embed.mjs numerant.wasm engine.js
import { readFileSync, writeFileSync } from 'node:fs';

const [source, esModule] = process.argv.slice(2);
const base64 = readFileSync(source).toString('base64');
const heading = '// The engine, numerant.wasm, as base64; generated, not edited.\n';
writeFileSync(esModule, `${heading}export default '${base64}';\n`);
