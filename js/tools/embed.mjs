// Writes the engine module into a JavaScript module of its own, as base64,
// so that the package loads it itself, anywhere: no file read, no fetch,
// no bundler setting.   node embed.mjs numerant.wasm engine.js
import { readFileSync, writeFileSync } from 'node:fs';

const [source, target] = process.argv.slice(2);
const base64 = readFileSync(source).toString('base64');
writeFileSync(target, '// The engine, numerant.wasm, as base64; generated, not edited.\n' +
  `export default '${base64}';\n`);
