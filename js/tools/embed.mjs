// Writes the engine module into JavaScript modules of its own, as base64,
// so that the package loads it itself, anywhere: no file read, no fetch,
// no bundler setting. engine.js for the ES modules, engine.cjs for the
// CommonJS one.   node embed.mjs numerant.wasm engine.js engine.cjs
import { readFileSync, writeFileSync } from 'node:fs';

const [source, esModule, commonJs] = process.argv.slice(2);
const base64 = readFileSync(source).toString('base64');
const heading = '// The engine, numerant.wasm, as base64; generated, not edited.\n';
writeFileSync(esModule, `${heading}export default '${base64}';\n`);
writeFileSync(commonJs, `${heading}module.exports = '${base64}';\n`);
