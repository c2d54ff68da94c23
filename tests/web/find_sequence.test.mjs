// Quick find over a run of searches, "Show all" clicks and "show these" links, on the pages the
// real writer made (make_history, make_saved_before): after every step the page shows exactly
// what the last search (or "show these") selected, on the days that hold a selected entry,
// and after "Show all" is cleared only on the last week's days. The expected rows are worked
// out here from each row's title and address. The browser's clock is fixed at Wednesday
// 20.03.2024 14:00 UTC.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const pages = { history: process.env.KEMBRO_HISTORY_PAGE, savedBefore: process.env.KEMBRO_SAVED_BEFORE_PAGE };
const now = Date.UTC(2024, 2, 20, 14, 0, 0);

let browser;

before(async () => {
  for (const path of Object.values(pages)) assert.ok(path && existsSync(path), `history page ${path}`);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

async function open(path) {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1280, height: 900 }, timezoneId: 'UTC' });
  const page = await context.newPage();
  await page.clock.setFixedTime(now);
  await page.goto(pathToFileURL(path).href, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kembroPreparedAt !== undefined);
  return page;
}

// Each row's text as quick find sees it (title, a line break, address), its address, and
// whether its day is in the last week.
function readRows(page) {
  return page.$$eval('#content tr', (trs, limit) => trs.map((tr) => {
    const link = tr.cells[1].querySelector('a');
    const title = link.querySelector('b').textContent;
    const address = link.lastChild.nodeName === 'BR' ? '' : link.lastChild.textContent;
    let heading = tr.closest('table').previousSibling;
    while (heading.nodeType !== 1) heading = heading.previousSibling;
    const [, d, m, y] = /(\d\d)\.(\d\d)\.(\d\d\d\d)/.exec(heading.textContent);
    return { text: address ? `${title}\n${address}` : title, address, day: heading.textContent,
             recent: Date.UTC(+y, +m - 1, +d) > limit };
  }), now - 604800000);
}

// What the page shows: for each row whether it is shown, and the days shown.
const shown = (page) => page.evaluate(() => ({
  rows: [...document.querySelectorAll('#content tr')].map((tr) => tr.offsetParent !== null),
  days: [...document.querySelectorAll('#content h2')].filter((h) => h.offsetParent !== null).map((h) => h.textContent),
  tables: [...document.querySelectorAll('#content table')].filter((t) => t.getClientRects().length > 0).length,
}));

// Runs the steps, checking the page after each against what the steps select.
async function run(page, steps) {
  const rows = await readRows(page);
  let selected = rows.map(() => true);
  let all = false;
  for (const step of steps) {
    if ('find' in step) {
      // As a key in the box does, less the wait: the search runs and "Show all" is ticked.
      await page.evaluate((q) => {
        document.getElementById('searchbox').value = q;
        document.getElementById('showall').checked = true;
        find();
      }, step.find);
      selected = rows.map((r) => r.text.toLowerCase().includes(step.find.toLowerCase()));
      all = true;
    } else if ('showAll' in step) {
      await page.locator('#showall').setChecked(step.showAll);
      all = step.showAll;
    } else if ('showThese' in step) {
      const i = rows.findIndex((r) => r.text.startsWith(step.showThese));
      // The link sits under the newest entry of that address.
      const noted = await page.$$eval('#content tr', (trs) => trs.map((tr) => tr.querySelector('a.only') !== null));
      const n = rows.findIndex((r, k) => r.address === rows[i].address && noted[k]);
      await page.locator('#content tr').nth(n).locator('a.only').click();
      selected = rows.map((r) => r.address === rows[i].address);
      all = true;
    }
    const days = [...new Set(rows.map((r) => r.day))].filter((day) =>
      rows.some((r, i) => r.day === day && selected[i] && (all || r.recent)));
    const expected = rows.map((r, i) => selected[i] && days.includes(r.day));
    const actual = await shown(page);
    const label = JSON.stringify(step);
    assert.deepEqual(actual.rows, expected, `rows after ${label}`);
    assert.deepEqual(actual.days, days, `days after ${label}`);
    assert.equal(actual.tables, days.length, `tables after ${label}`);
  }
}

test('searches that narrow, widen and miss, with "Show all" between them', async () => {
  const page = await open(pages.history);
  await run(page, [
    { find: 'w' }, { find: 'wi' }, { find: 'wiki' }, { find: 'wikipedia' }, { find: 'WIKIPEDIA.ORG' },
    { showAll: false }, { find: 'wikipedia.org/' }, { showAll: true }, { showAll: false },
    { find: 'e' }, { find: 'ex' }, { find: 'no such text' }, { find: 'no such text at all' }, { showAll: true },
    { find: '' }, { showAll: false }, { find: 'o' }, { find: '' }, { find: 'https' }, { find: 'http' },
    { find: 'новости' }, { find: '<' }, { find: '<vector> and' },
  ]);
  await page.close();
});

test('"show these" and the searches after it', async () => {
  const page = await open(pages.savedBefore);
  await run(page, [
    { find: 'weather' }, { showThese: 'Weather forecast for Berlin' }, { find: 'weather.example.com/berlin' },
    { find: 'weather forecast' }, { showThese: 'Weather forecast for Berlin' },
    { find: 'http://weather.example.com/berlin' }, { find: 'http://weather.example.com/berlin/' },
    { showAll: false }, { showAll: true }, { find: 'release' }, { showThese: 'Release notes' }, { showAll: false },
    { showAll: true }, { find: 'release notes (' }, { find: 'notes' }, { find: 'containers' },
    { showThese: 'Containers' }, { find: 'sort=<new>' }, { find: '' },
  ]);
  await page.close();
});
