// The template's script must run in the browsers that run Kembro (the Opera 9 to 12 line):
// ECMAScript 3 syntax only, and none of the newer DOM or library calls.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { parse } from 'acorn';

const templatePath = process.env.KEMBRO_TEMPLATE ?? new URL('../../res/kembro_history.html', import.meta.url);
const template = readFileSync(templatePath, 'utf8');

const scripts = [...template.matchAll(/<script[^>]*>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
// Inline handlers are function bodies.
const handlers = [...template.matchAll(/\son[a-z]+="([^"]*)"/g)].map((m) => `function handler(event) {${m[1]}}`);

function es3(code) {
  return parse(code, { ecmaVersion: 3, sourceType: 'script', allowReserved: false });
}

test('every script and handler parses as ECMAScript 3', () => {
  assert.equal(scripts.length, 2, 'the script block and the content line');
  assert.ok(handlers.length >= 5, 'load, focus, blur, key release and click handlers');
  for (const code of [...scripts, ...handlers]) {
    assert.doesNotThrow(() => es3(code), `not ES3: ${code.slice(0, 80)}`);
  }
});

test('the ES3 check refuses what ES3 does not have', () => {
  for (const code of ['let a = 1;', 'var o = {a: 1,};', 'var f = () => 1;', 'var o = {get a() {}};',
                      'var char = 1;', 'var s = `t`;']) {
    assert.throws(() => es3(code), code);
  }
});

test('the script defines the page functions and the key timer', () => {
  const names = es3(scripts[0]).body.map((node) =>
    node.type === 'FunctionDeclaration' ? node.id.name : node.declarations.map((d) => d.id.name).join());
  for (const name of ['prevEle', 'nextEle', 'isVisible', 'find', 'show', 'init', 'keyTimerId']) {
    assert.ok(names.includes(name), name);
  }
});

test('the script uses no newer DOM or library calls', () => {
  const newer = ['classList', 'querySelector', 'addEventListener', 'Date.now', '.trim(', 'forEach',
                 'JSON.', 'Object.keys', '.bind(', 'dataset', 'textContent ='];
  for (const code of [...scripts, ...handlers]) {
    for (const call of newer) assert.ok(!code.includes(call), `${call} in ${code.slice(0, 60)}`);
  }
});
