// The buttons page (docs/Kembro-buttons.html) in headless Chromium. Every opera:/button/ link,
// unescaped once as Opera does, must give exactly the "Execute program" action of the guide's
// menu.ini lines (the lines that the guides' command test runs through the intake), with the
// guide's C:\Kembro\Kembro.exe replaced by the program in the folder typed into the page;
// the menu.ini and keyboard.ini lines shown must be the guide's lines, changed the same way,
// and so must the item for the menu of selected text. Every box of lines must let the whole of
// each line be read, scrolling sideways where the window is too narrow. The page's script must
// be ECMAScript 3, for Opera 9 to 12. A screenshot is left in KEMBRO_WEB_OUT.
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
// The usage box's four commands and the Find window.
const ids = ['a', 'b', 'c', 'd', 'e'];
// Images of Opera's standard skin that the buttons may name.
const standardIcons = ['Save', 'Window Document Icon', 'Panel Transfers', 'Panel Notes', 'Panel Search'];
// The parameters of the item for the menu of selected text, where %T is the selection.
const selectionParameters = `"/find=''%T''"`;

// What a guide gives for the five commands, in their order: the toolbar.ini buttons' labels,
// the menu.ini lines and the keyboard.ini lines, each as the guide marks it ("  > "...), and
// the one item for the menu of selected text; an example with a second action joined on
// (" & ...") is none of them.
function guideLines(language) {
  const marked = readFileSync(guidePath(language), 'utf8').split(/\r?\n/)
    .filter((line) => line.startsWith('  > ') && !line.includes('" & ')).map((line) => line.slice(4));
  const buttons = marked.map((line) => /^Button\d, "([^"]*)"="Execute program, /.exec(line)).filter(Boolean);
  const allItems = marked.filter((line) => /^Item, "[^"]*" = Execute program, /.test(line));
  const items = allItems.filter((line) => !line.endsWith(`, ${selectionParameters}`));
  const selection = allItems.filter((line) => line.endsWith(`, ${selectionParameters}`));
  const keys = marked.filter((line) => /^\d ctrl alt = Execute program, /.test(line));
  assert.equal(buttons.length, ids.length, `${language} guide: toolbar buttons`);
  assert.equal(items.length, ids.length, `${language} guide: menu items`);
  assert.equal(keys.length, ids.length, `${language} guide: keys`);
  assert.equal(selection.length, 1, `${language} guide: the item for selected text`);
  return {
    buttonLabels: buttons.map((found) => found[1]),
    actions: items.map((line) => line.slice(line.indexOf('Execute program, '))),
    items,
    keys,
    selection: selection[0],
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

async function open({ javaScriptEnabled = true, width = 1100 } = {}) {
  const context = await browser.newContext({ javaScriptEnabled, viewport: { width, height: 900 } });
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
    assert.equal(await page.locator(`#${language}-item-selection`).textContent(), withProgram(guide.selection, program),
                 `${language} selection, ${program}`);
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

// Every box of lines (each <pre>) at a window width: how it keeps its lines, and whether the
// whole of each line can be brought into view.
function lineBoxes() {
  const pageWidth = document.documentElement.clientWidth;
  return [...document.querySelectorAll('pre')].map((box) => {
    const style = getComputedStyle(box);
    const clippedBy = [];
    for (let up = box.parentElement; up; up = up.parentElement) {
      const overflow = getComputedStyle(up).overflowX;
      if (overflow === 'hidden' || overflow === 'clip') clippedBy.push(up.tagName);
    }
    const boxRect = box.getBoundingClientRect();
    const viewLeft = boxRect.left + box.clientLeft;
    const viewRight = viewLeft + box.clientWidth;
    const lines = [...box.querySelectorAll('span')];
    const unreachable = [];
    box.scrollLeft = 0;
    for (const line of lines) {
      if (line.getBoundingClientRect().left < viewLeft - 0.5) unreachable.push(`start of ${line.id}`);
    }
    box.scrollLeft = box.scrollWidth;
    for (const line of lines) {
      if (line.getBoundingClientRect().right > viewRight + 0.5) unreachable.push(`end of ${line.id}`);
    }
    box.scrollLeft = 0;
    return {
      id: lines.map((line) => line.id).join(' '),
      whiteSpace: style.whiteSpace,
      overflowX: style.overflowX,
      clippedBy,
      insidePage: boxRect.left >= 0 && boxRect.right <= pageWidth + 0.5,
      wrapped: lines.filter((line) => line.getClientRects().length !== 1).map((line) => line.id),
      widest: Math.max(...lines.map((line) => line.getBoundingClientRect().width)),
      clientWidth: box.clientWidth,
      scrollWidth: box.scrollWidth,
      unreachable,
    };
  });
}

test('every box of lines scrolls sideways, so that each line can be read whole', async () => {
  const folders = ['C:\\Kembro', 'D:\\Program Files\\Kembro for Opera 2.4\\portable copy'];
  for (const width of [1100, 640]) {
    const page = await open({ width });
    for (const folder of folders) {
      await page.locator('#folder').fill(folder);
      const boxes = await page.evaluate(lineBoxes);
      const where = (box) => `${width} px, ${folder}: ${box.id}`;
      assert.ok(boxes.length >= 6, `${width} px: the boxes of both languages`);
      assert.ok(boxes.some((box) => box.scrollWidth > box.clientWidth), `${width} px, ${folder}: a box that scrolls`);
      for (const box of boxes) {
        assert.equal(box.whiteSpace, 'pre', where(box));
        assert.ok(['auto', 'scroll'].includes(box.overflowX), `${where(box)}: overflow ${box.overflowX}`);
        assert.deepEqual(box.clippedBy, [], `${where(box)}: clipped by overflow hidden`);
        assert.ok(box.insidePage, `${where(box)}: the box runs past the page's edge`);
        assert.deepEqual(box.wrapped, [], `${where(box)}: lines broken`);
        if (box.widest > box.clientWidth) assert.ok(box.scrollWidth > box.clientWidth, `${where(box)}: scrolls`);
        assert.deepEqual(box.unreachable, [], where(box));
      }
    }
    await page.context().close();
  }
});

test('both languages name the menu of selected text for its item', async () => {
  const page = await open();
  for (const language of ['en', 'ru']) {
    const text = await page.locator(`div[lang=${language}]`).textContent();
    assert.ok(text.includes('[Hotclick Popup Menu]'), language);
  }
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
