// "Saved before" at a glance, on the pages make_repeated_saves wrote: nine saves of one address
// within a minute, an address saved on three days, one saved twice on a day and once the day
// after, and single saves among them; once in page order and once in reverse order. Only the
// newest entry of an address says how often and when before it was saved; the earlier ones
// get a mark that leads to it. The browser's clock is fixed at Tuesday 22.12.2026 12:00 UTC.
// Screenshots are left in KEMBRO_WEB_OUT (their paths are printed).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium } from './chromium.mjs';
import { openHistory, shootWholePage } from './history_view.mjs';

const pages = { inOrder: process.env.KEMBRO_REPEATS_PAGE, reverse: process.env.KEMBRO_REPEATS_REVERSE_PAGE };
const outDir = process.env.KEMBRO_WEB_OUT ?? '.';
const now = Date.UTC(2026, 11, 22, 12, 0, 0);

let browser;

before(async () => {
  for (const path of Object.values(pages)) assert.ok(path && existsSync(path), `history page ${path}`);
  mkdirSync(outDir, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// Opens a page and waits until the notes are written.
function open(path, { locale = 'en-US', viewport = { width: 1280, height: 900 } } = {}) {
  return openHistory(browser, path, { now, locale, viewport });
}

// A whole-page screenshot, its path printed.
async function shoot(page, name) {
  console.log(`screenshot: ${await shootWholePage(page, join(outDir, name))}`);
}

// Every row of the page, in page order: when it was saved, its note (or mark) and whether the
// note and the row are shown, and the title of the mark's link.
function rows(page) {
  return page.$$eval('#content tr', (trs) => trs.map((tr) => {
    let heading = tr.closest('table').previousSibling;
    while (heading.nodeType !== 1) heading = heading.previousSibling;
    const note = tr.querySelector('.again');
    return {
      when: `${heading.textContent.slice(-10)} ${tr.cells[0].textContent}`,
      note: note ? note.textContent : '',
      noteShown: note !== null && note.getClientRects().length > 0,
      markTitle: note && note.querySelector('a.newest') ? note.querySelector('a.newest').title : '',
      shown: tr.offsetParent !== null,
    };
  }));
}

const shownWhens = async (page) => (await rows(page)).filter((r) => r.shown).map((r) => r.when);
const rowAt = (page, when) => page.locator('#content tr').filter({ has: page.locator('td:first-child', { hasText: when }) });

const nine = ['09:18:02', '09:18:09', '09:18:15', '09:18:21', '09:18:30', '09:18:36', '09:18:41', '09:18:47', '09:18:55']
  .map((time) => `22.12.2026 ${time}`);
const texts = {
  'en-US': {
    nine: 'Saved 9 times · also 09:18:47, 09:18:41, 09:18:36 and 5 more · show these',
    trains: 'Saved 3 times · also 21.12.2026 18:00:01; 11.12.2026 07:45:30 · show these',
    news: 'Saved 3 times · also 21.12.2026 19:10:12, 08:30:00 · show these',
    mark: 'earlier save',
    newest: 'the newest save: ',
  },
  'ru-RU': {
    nine: 'Сохранений: 9 · также 09:18:47, 09:18:41, 09:18:36 и ещё 5 · показать только их',
    trains: 'Сохранений: 3 · также 21.12.2026 18:00:01; 11.12.2026 07:45:30 · показать только их',
    news: 'Сохранений: 3 · также 21.12.2026 19:10:12, 08:30:00 · показать только их',
    mark: 'прежнее сохранение',
    newest: 'последнее сохранение: ',
  },
};

// Each entry's note (or mark, with the newest save it leads to), whichever way the page is
// ordered: the newest is found by its day and time, not by its place.
function expectedNotes(t) {
  const marks = (newest, whens) => whens.map((when) => [when, t.mark, t.newest + newest]);
  return [
    [nine[8], t.nine, ''],
    ...marks(nine[8], nine.slice(0, 8)),
    ['22.12.2026 08:05:00', t.trains, ''],
    ...marks('22.12.2026 08:05:00', ['21.12.2026 18:00:01', '11.12.2026 07:45:30']),
    ['22.12.2026 07:55:00', t.news, ''],
    ...marks('22.12.2026 07:55:00', ['21.12.2026 19:10:12', '21.12.2026 08:30:00']),
    // Single saves, the one without an address among them, have no note.
    ...['21.12.2026 12:00:00', '22.12.2026 09:18:25', '22.12.2026 10:02:11', '22.12.2026 11:00:00']
      .map((when) => [when, '', '']),
  ];
}

test('only the newest save of an address says how often and when before; the earlier ones lead to it', async () => {
  for (const locale of ['en-US', 'ru-RU']) {
    for (const [order, path] of Object.entries(pages)) {
      const page = await open(path, { locale });
      const list = await rows(page);
      const all = Object.fromEntries(list.map((r) => [r.when, r]));
      const expected = expectedNotes(texts[locale]);
      assert.equal(list.length, expected.length, `${locale} ${order}: rows`);
      for (const [when, note, markTitle] of expected) {
        const label = `${locale} ${order} ${when}`;
        assert.ok(all[when], `${label}: no entry`);
        assert.equal(all[when].note, note, label);
        assert.equal(all[when].markTitle, markTitle, `${label}: the mark's link`);
      }
      if (order === 'inOrder') {
        await page.locator('#showall').click();
        await shoot(page, locale === 'en-US' ? 'history-repeated-saves.png' : 'history-repeated-saves-ru.png');
      }
      await page.close();
    }
  }
});

test('a mark takes the reader to the newest save, and shows its address first where the view hides it', async () => {
  const page = await open(pages.inOrder, { viewport: { width: 1280, height: 360 } });
  const inView = () => page.evaluate(() => {
    const cells = document.querySelectorAll('#content td.here');
    if (cells.length !== 1) return `${cells.length} cells marked`;
    const box = cells[0].getBoundingClientRect();
    return box.top >= 0 && box.bottom <= innerHeight;
  });
  await page.locator('#showall').click();
  const newest = rowAt(page, '08:05:00');
  assert.equal(await newest.evaluate((tr) => tr.getBoundingClientRect().top < innerHeight), false,
               'the newest save starts out of view');
  const before = await shownWhens(page);
  await rowAt(page, '07:45:30').locator('a.newest').click();
  assert.equal(await inView(), true, 'the newest save is in view and marked');
  assert.equal(await newest.locator('td.here').count(), 1);
  assert.deepEqual(await shownWhens(page), before, 'the view stays as it was');
  assert.equal(new URL(page.url()).hash, '', 'the link does not change the address');

  // A search that keeps only the earliest save of the trains: its mark shows the three saves.
  await page.evaluate(() => {
    document.getElementById('searchbox').value = 'draft';
    find();
  });
  assert.deepEqual(await shownWhens(page), ['11.12.2026 07:45:30']);
  await rowAt(page, '07:45:30').locator('a.newest').click();
  assert.deepEqual(await shownWhens(page), ['11.12.2026 07:45:30', '21.12.2026 18:00:01', '22.12.2026 08:05:00']);
  assert.equal(await page.locator('#searchbox').inputValue(), 'https://trains.example.net/timetable?from=BER&to=HAM');
  assert.equal(await inView(), true, 'the newest save is in view and marked');
  await page.close();
});

test('"show these" shows the saves of one address without notes; the next search brings them back', async () => {
  const page = await open(pages.inOrder);
  await rowAt(page, '09:18:55').locator('a.only').click();
  assert.deepEqual(await shownWhens(page), nine);
  assert.deepEqual((await rows(page)).filter((r) => r.noteShown).map((r) => r.when), [], 'notes in the view');
  await shoot(page, 'history-repeated-saves-only.png');

  await page.evaluate(() => {
    document.getElementById('searchbox').value = '';
    find();
  });
  const list = await rows(page);
  assert.equal(list.filter((r) => r.shown).length, list.length);
  assert.deepEqual(list.filter((r) => r.note !== '' && !r.noteShown).map((r) => r.when), [], 'notes left out');
  assert.equal(list.filter((r) => r.noteShown).length, 15);
  await page.close();
});
