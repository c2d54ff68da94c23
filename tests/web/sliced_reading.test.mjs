// The reading after load in slices, on the page make_many_saves wrote (420 saves over six
// days, more than a hundred addresses saved more than once): read at once, and read with a
// clock that has moved on at every look, so that every step of the reading gives up its slice
// as soon as it asks and resumes in the next. Either way every entry is read, each address
// saved more than once gets one note under its newest entry and a mark under each other,
// the notes say the same, and a quick find keeps exactly the entries that hold its query.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const pagePath = process.env.KEMBRO_MANY_SAVES_PAGE;

let browser;

before(async () => {
  assert.ok(pagePath && existsSync(pagePath), `history page ${pagePath} (made by kembro_make_many_saves)`);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// Opens the page and waits until it has prepared itself. With `sliced`, each reading of the
// clock finds it 16 ms later than the one before, and the page counts the slices it asks for
// (window.slicesAsked).
async function open({ sliced }) {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1280, height: 900 } });
  if (sliced) {
    await context.addInitScript(() => {
      const getTime = Date.prototype.getTime;
      let ahead = 0;
      Date.prototype.getTime = function () {
        ahead += 16;
        return getTime.call(this) + ahead;
      };
      const post = window.postMessage;
      window.slicesAsked = 0;
      window.postMessage = function (message, origin) {
        if (message === 'kembro-slice') window.slicesAsked++;
        return post.call(window, message, origin);
      };
    });
  }
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kembroPreparedAt !== undefined);
  return page;
}

// Each row as the page shows it: its title and address (as the writer wrote them), the text
// of its note ("Saved ..." under the newest entry of an address) and the title of its mark
// (after each other entry of it).
function rows(page) {
  return page.$$eval('#content tr', (trs) => trs.map((tr) => {
    const link = tr.cells[1].querySelector('a');
    const note = tr.querySelector('.again:not(.mark)');
    const mark = tr.querySelector('.again.mark a');
    return {
      title: link.querySelector('b').textContent,
      address: link.lastChild.nodeName === 'BR' ? '' : link.lastChild.textContent,
      note: note ? note.textContent : null,
      mark: mark ? mark.title : null,
    };
  }));
}

// The rows a quick find for `query` leaves shown.
const found = (page, query) => page.evaluate((q) => {
  document.getElementById('searchbox').value = q;
  find();
  const trs = document.getElementById('content').getElementsByTagName('tr');
  return [...trs].map((tr) => tr.offsetParent !== null);
}, query);

const queries = ['article 1', 'article 12', 'article 12 on page 3', '/article-3', 'page 3https', 'no such', ''];

const loads = [
  { name: 'read at once', sliced: false },
  { name: 'read in slices', sliced: true },
];

test('each address saved more than once gets one note and a mark on each other save, read at once or in slices', async () => {
  const notes = {};
  for (const load of loads) {
    const page = await open(load);
    if (load.sliced) {
      assert.ok(await page.evaluate(() => window.slicesAsked) >= 10, 'the reading ran in many slices');
    }
    const list = await rows(page);
    assert.equal(list.length, 420, load.name);
    const saves = {};
    for (const r of list) if (r.address !== '') saves[r.address] = (saves[r.address] ?? 0) + 1;
    const repeated = Object.keys(saves).filter((a) => saves[a] > 1);
    assert.ok(repeated.length > 100, `${repeated.length} addresses saved more than once`);
    for (const address of Object.keys(saves)) {
      const own = list.filter((r) => r.address === address);
      const noted = own.filter((r) => r.note !== null).length;
      const marked = own.filter((r) => r.mark !== null).length;
      assert.deepEqual([noted, marked], saves[address] > 1 ? [1, saves[address] - 1] : [0, 0],
                       `${load.name}: ${address}`);
    }
    assert.ok(list.filter((r) => r.address === '').every((r) => r.note === null && r.mark === null),
              `${load.name}: an entry without address`);
    assert.equal(await page.evaluate(() => savedGroups.length), repeated.length, load.name);
    notes[load.name] = list.map((r) => [r.note, r.mark]);
    await page.close();
  }
  assert.deepEqual(notes['read in slices'], notes['read at once'], 'the notes and marks read in slices');
});

test('quick find keeps exactly the entries that hold its query, read at once or in slices', async () => {
  for (const load of loads) {
    const page = await open(load);
    const list = await rows(page);
    for (const query of queries) {
      const expected = list.map((r) => `${r.title}\n${r.address}`.toLowerCase().includes(query));
      assert.deepEqual(await found(page, query), expected, `${load.name}: ${JSON.stringify(query)}`);
    }
    await page.close();
  }
});
