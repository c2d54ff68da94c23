// The buttons page (docs/Kembro-buttons.html) in headless Chromium. Every opera:/button/ link,
// unescaped once as Opera does, must give exactly the "Execute program" action of the guide's
// menu.ini lines (the lines that the guides' command test runs through the intake), with the
// guide's C:\Kembro\Kembro.exe replaced by the program in the folder typed into the page;
// the menu.ini and keyboard.ini lines shown must be the guide's lines, changed the same way.
// The page's script must be ECMAScript 3, for Opera 9 to 12. A screenshot is left in
// KEMBRO_WEB_OUT.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parse } from 'acorn';
import { launchChromium } from './chromium.mjs';

const docs = new URL('../../docs/', import.meta.url);
const pagePath = process.env.KEMBRO_BUTTONS_PAGE ?? new URL('Kembro-buttons.html', docs).pathname;
const guidePath = (language) =>
  process.env[`KEMBRO_GUIDE_${language.toUpperCase()}`] ?? new URL(`guide-${language}.txt`, docs).pathname;
const outDir = process.env.KEMBRO_WEB_OUT ?? '.';
const guideProgram = 'C:\\Kembro\\Kembro.exe';
const ids = ['a', 'b', 'c', 'd'];
// Images of Opera's standard skin that the buttons may name.
const standardIcons = ['Save', 'Window Document Icon', 'Panel Transfers', 'Panel Notes'];

// What a guide gives for the four commands, in their order: the toolbar.ini buttons' labels,
// the menu.ini lines and the keyboard.ini lines, each as the guide marks it ("  > ..."); an
// example with a second action joined on (" & ...") is none of them.
function guideLines(language) {
  const marked = readFileSync(guidePath(language), 'utf8').split(/\r?\n/)
    .filter((line) => line.startsWith('  > ') && !line.includes('" & ')).map((line) => line.slice(4));
  const buttons = marked.map((line) => /^Button\d, "([^"]*)"="Execute program, /.exec(line)).filter(Boolean);
  const items = marked.filter((line) => /^Item, "[^"]*" = Execute program, /.test(line));
  const keys = marked.filter((line) => /^\d ctrl alt = Execute program, /.test(line));
  assert.equal(buttons.length, 4, `${language} guide: toolbar buttons`);
  assert.equal(items.length, 4, `${language} guide: menu items`);
  assert.equal(keys.length, 4, `${language} guide: keys`);
  return {
    buttonLabels: buttons.map((found) => found[1]),
    actions: items.map((line) => line.slice(line.indexOf('Execute program, '))),
    items,
    keys,
  };
}

const guides = { en: guideLines('en'), ru: guideLines('ru') };

const withProgram = (line, program) => {
  assert.ok(line.includes(`"${guideProgram}"`), line);
  return line.replace(`"${guideProgram}"`, () => `"${program}"`);
};

let browser;

before(async () => {
  assert.ok(existsSync(pagePath), `buttons page ${pagePath}`);
  mkdirSync(outDir, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

async function open({ javaScriptEnabled = true } = {}) {
  const context = await browser.newContext({ javaScriptEnabled, viewport: { width: 1100, height: 900 } });
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
  return page;
}

// The pieces of an opera:/button/ address. Its commas stand between the pieces; each piece is
// unescaped on its own, so that a comma inside one (escaped as %2C) cannot split it, whether
// Opera splits before or after unescaping.
function buttonPieces(href) {
  const prefix = 'opera:/button/';
  assert.ok(href.startsWith(prefix), href);
  const raw = href.slice(prefix.length).split(',');
  assert.equal(raw.length, 5, `action, program, parameters, text, icon: ${href}`);
  const pieces = raw.map((piece) => decodeURIComponent(piece));
  assert.equal(decodeURIComponent(href.slice(prefix.length)), pieces.join(','), 'one unescaping of the whole');
  const [action, ...quoted] = pieces;
  for (const piece of quoted) assert.match(piece, /^"[^"]*"$/, `a piece in double quotes: ${piece}`);
  return { action, quoted: quoted.map((piece) => piece.slice(1, -1)) };
}

// Checks every link and line of both languages against the guides for `program`.
async function expectProgram(page, program) {
  assert.equal(await page.locator('#program').textContent(), program);
  for (const language of ['en', 'ru']) {
    const guide = guides[language];
    for (const [i, id] of ids.entries()) {
      const where = `${language} ${id}, ${program}`;
      const link = page.locator(`#${language}-button-${id}`);
      const { action, quoted } = buttonPieces(await link.getAttribute('href'));
      const [linkProgram, parameters, text, icon] = quoted;
      assert.equal(`${action}, "${linkProgram}", "${parameters}"`, withProgram(guide.actions[i], program), where);
      assert.equal(text, guide.buttonLabels[i], where);
      assert.equal((await link.textContent()).trim(), guide.buttonLabels[i], where);
      assert.ok(standardIcons.includes(icon), `${where}: icon ${icon}`);
      assert.equal(await page.locator(`#${language}-item-${id}`).textContent(), withProgram(guide.items[i], program), where);
      assert.equal(await page.locator(`#${language}-key-${id}`).textContent(), withProgram(guide.keys[i], program), where);
    }
  }
}

test('without its script the page holds the guides\' lines for C:\\Kembro', async () => {
  const page = await open({ javaScriptEnabled: false });
  assert.equal(await page.locator('#folder').inputValue(), 'C:\\Kembro');
  await expectProgram(page, guideProgram);
  await page.context().close();
});

test('every link and line follows the folder typed into the box', async () => {
  const page = await open();
  await expectProgram(page, guideProgram);
  const cases = [
    { typed: 'D:\\Program Files\\Kembro 2.4\\', program: 'D:\\Program Files\\Kembro 2.4\\Kembro.exe' },
    { typed: '  "E:\\100% sure, tools\\Kembro"  ', program: 'E:\\100% sure, tools\\Kembro\\Kembro.exe' },
    { typed: 'F:\\Tools\\KEMBRO.EXE', program: 'F:\\Tools\\KEMBRO.EXE' },
    { typed: 'G:\\Программы\\Kembro\\\\', program: 'G:\\Программы\\Kembro\\Kembro.exe' },
    { typed: '', program: guideProgram },
    { typed: 'C:\\Kembro', program: guideProgram },
  ];
  for (const { typed, program } of cases) {
    await page.locator('#folder').fill(typed);
    await expectProgram(page, program);
  }
  // Typed key by key, and sent with the form's button.
  await page.locator('#folder').fill('');
  await page.locator('#folder').pressSequentially('H:\\Kembro');
  await expectProgram(page, 'H:\\Kembro\\Kembro.exe');
  await page.locator('#folder').evaluate((box) => { box.value = 'J:\\K'; });
  await page.locator('#where input[type=submit]').click();
  await expectProgram(page, 'J:\\K\\Kembro.exe');
  assert.equal(new URL(page.url()).hash, '', 'the form stays on the page');

  await page.locator('#folder').fill('D:\\Program Files\\Kembro 2.4');
  await page.screenshot({ path: join(outDir, 'buttons-page.png'), fullPage: true });
  await page.context().close();
});

test('the page\'s script and handlers are ECMAScript 3 and use no newer DOM calls', () => {
  const html = readFileSync(pagePath, 'utf8');
  const scripts = [...html.matchAll(/<script[^>]*>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  const handlers = [...html.matchAll(/\son[a-z]+="([^"]*)"/g)].map((m) => `function handler(event) {${m[1]}}`);
  assert.equal(scripts.length, 1);
  assert.ok(handlers.length >= 1, 'the form\'s submit handler');
  const newer = ['addEventListener', 'querySelector', 'classList', 'textContent', 'dataset', 'forEach',
                 '.trim(', 'JSON.', 'Object.keys', '.bind(', 'Date.now', 'encodeURI('];
  for (const code of [...scripts, ...handlers]) {
    assert.doesNotThrow(() => parse(code, { ecmaVersion: 3, sourceType: 'script', allowReserved: false }),
                        `not ES3: ${code.slice(0, 80)}`);
    for (const call of newer) assert.ok(!code.includes(call), `${call} in ${code.slice(0, 60)}`);
  }
});
