// Writes the CommonJS twin of api.js, for require('numerant'): the same
// code, its one import a require of the engine's ES module (which node
// since 20.19 and 22.12 and every bundler can require), its exports one object (the version a getter: it is set when the engine
// starts). Fails on any import or export it does not know, so that a
// change to api.js cannot pass into index.cjs half translated.
//   node commonjs.mjs api.js index.cjs
import { readFileSync, writeFileSync } from 'node:fs';

const [source, target] = process.argv.slice(2);
let code = readFileSync(source, 'utf8');
const fail = (what) => { console.error(`commonjs.mjs: ${source}: ${what}`); process.exit(1); };

const engineImport = "import engineBase64 from './engine.js';\n";
if (!code.includes(engineImport)) fail('no import of the engine');
code = code.replace(engineImport, "const engineBase64 = require('./engine.js').default;\n");

const names = [];
code = code.replace(/^export (function|class|const|let) ([A-Za-z_$][\w$]*)/gm,
  (_, kind, name) => { names.push(name); return `${kind} ${name}`; });
const left = code.match(/^\s*(import|export)\b.*$/m);
if (left) fail(`an import or export left: ${left[0].trim()}`);
if (!names.includes('version')) fail('no version export');

const fields = names.map((name) => (name === 'version'
  ? '  get version() { return version; },' : `  ${name},`));
writeFileSync(target, "// Generated from api.js by tools/commonjs.mjs; not edited.\n'use strict';\n" +
  code + `\nmodule.exports = {\n${fields.join('\n')}\n};\n`);
