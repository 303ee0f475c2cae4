// The READMEs' JavaScript examples, run: each block with the package's
// functions in scope, and every statement whose comment starts with a
// value (`convert(10, 2, '14.5');  // '1110.1'`) held to it. A string that
// ends in '...' is a prefix; a value the comment elides (an object with
// '...' in it) or describes in words is not compared.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { numerant } from './package.mjs';

const PAGES = ['../../README.md', '../README.md'].map((page) => new URL(page, import.meta.url));

function blocks(page) {
  const text = readFileSync(page, 'utf8');
  return [...text.matchAll(/^```js\n([\s\S]*?)^```$/gm)].map((match) => match[1]);
}

// The value a comment starts with, as [kind, value], or null.
function shownValue(comment) {
  const string = /^'((?:[^'\\]|\\.)*)'/.exec(comment);
  if (string) {
    const value = JSON.parse(`"${string[1].replace(/"/g, '\\"')}"`);
    return value.endsWith('...') ? ['prefix', value.slice(0, -3)] : ['equal', value];
  }
  const number = /^(-?\d+)\b/.exec(comment);
  if (number) return ['equal', Number(number[1])];
  if (/^[{[]/.test(comment) && !comment.includes('...')) {
    return ['deep', Function(`return (${comment});`)()];
  }
  return null;
}

// The block as a function of the package: its import a destructuring, and
// each statement with a value in its comment a check.
function runnable(block) {
  const lines = block.split('\n').map((line) => {
    const imported = /^import \{([^}]*)\} from 'numerant';$/.exec(line);
    if (imported) return `const {${imported[1]}} = numerant;`;
    const statement = /^(\s*)(\S.*?);\s*\/\/ (.*)$/.exec(line);
    if (!statement || !shownValue(statement[3])) return line;
    return `${statement[1]}check(() => (${statement[2]}), ${JSON.stringify(statement[3])});`;
  });
  return Function('numerant', 'check', lines.join('\n'));
}

test("the READMEs' examples give what their comments show", () => {
  let checked = 0;
  const check = (compute, comment) => {
    const [kind, value] = shownValue(comment);
    const got = compute();
    if (kind === 'prefix') assert.ok(got.startsWith(value), `${got} does not start with ${value}`);
    else if (kind === 'deep') assert.deepEqual(got, value);
    else assert.equal(got, value);
    checked += 1;
  };
  for (const page of PAGES) {
    const found = blocks(page);
    assert.ok(found.length > 0, `${page}: no JavaScript example`);
    for (const block of found) runnable(block)(numerant, check);
  }
  // README.md's one and js/README.md's six (three conversions, a
  // refusal's reason and position, a try).
  assert.ok(checked >= 7, `only ${checked} values checked`);
});
