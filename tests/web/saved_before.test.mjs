// "Saved before" in the history page: entries whose page address occurs more than once say so,
// quietly, with the other times and a link that shows just those entries. The page was made by
// the real writer (make_saved_before); the browser's clock is fixed at Wednesday
// 20.03.2024 14:00 UTC. Screenshots are left in KEMBRO_WEB_OUT.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { openHistory, shootWholePage } from './history_view.mjs';

const repeatsPage = process.env.KEMBRO_SAVED_BEFORE_PAGE;
const plainPage = process.env.KEMBRO_HISTORY_PAGE;
const outDir = process.env.KEMBRO_WEB_OUT ?? '.';
const now = Date.UTC(2024, 2, 20, 14, 0, 0);

let browser;

before(async () => {
  for (const page of [repeatsPage, plainPage]) assert.ok(page && existsSync(page), `history page ${page}`);
  mkdirSync(outDir, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// Opens a page and waits until the notes are written.
function open(path = repeatsPage, { locale = 'en-US' } = {}) {
  return openHistory(browser, path, { now, locale });
}

async function shoot(page, name) {
  await shootWholePage(page, join(outDir, name));
}

// Every row of the page: its time, day, title, the address its link shows, and its note.
function rows(page) {
  return page.$$eval('#content tr', (trs) => trs.map((tr) => {
    const link = tr.cells[1].querySelector('a');
    let table = tr.parentNode;
    while (table.nodeName !== 'TABLE') table = table.parentNode;
    let heading = table.previousSibling;
    while (heading.nodeType !== 1) heading = heading.previousSibling;
    const note = tr.querySelector('.again');
    return {
      when: `${heading.textContent.slice(-10)} ${tr.cells[0].textContent}`,
      title: link.querySelector('b').textContent,
      address: link.lastChild.nodeName === 'BR' ? '' : link.lastChild.textContent,
      note: note ? note.textContent : '',
      shown: tr.offsetParent !== null,
    };
  }));
}

const byWhen = (list) => Object.fromEntries(list.map((r) => [r.when, r]));
const shownWhens = async (page) => (await rows(page)).filter((r) => r.shown).map((r) => r.when);

test('entries that share an address say how often and when else it was saved', async () => {
  const page = await open();
  const all = byWhen(await rows(page));
  const cases = [
    // Five saves of one address: the newest says so, with the three latest others (the time
    // alone on its own day) and the rest counted; the earlier ones get a mark.
    { when: '01.03.2024 09:12:40', note: 'earlier save' },
    { when: '20.03.2024 09:00:00', note: 'earlier save' },
    { when: '20.03.2024 10:30:00', note: 'Saved 5 times · also 09:00:00; 18.03.2024 10:02:11; 13.03.2024 11:30:00 and 1 more · show these' },
    // An address with "&" and a query, saved under two titles, the first long ago.
    { when: '20.02.2024 07:15:00', note: 'earlier save' },
    { when: '13.03.2024 12:45:10', note: 'Saved 2 times · also 20.02.2024 07:15:00 · show these' },
    // An address with "<" and ">", compared as the link shows it.
    { when: '20.03.2024 13:00:00', note: 'Saved 2 times · also 12:00:05 · show these' },
    // Cyrillic title, same address on two days.
    { when: '20.03.2024 08:30:00', note: 'Saved 2 times · also 18.03.2024 16:21:08 · show these' },
    // A longer address that begins with a saved one, the same address in capitals, and
    // entries that show no address at all are no repeats.
    { when: '01.03.2024 10:00:00', note: '' },
    { when: '14.03.2024 08:05:19', note: '' },
    { when: '20.03.2024 11:00:00', note: '' },
    { when: '20.03.2024 11:30:00', note: '' },
  ];
  for (const c of cases) {
    assert.ok(all[c.when], `no entry at ${c.when}`);
    assert.equal(all[c.when].note, c.note, c.when);
  }
  assert.equal(Object.values(all).filter((r) => r.note !== '').length, 11, 'notes in all');
  await page.locator('#showall').click();
  await shoot(page, 'history-saved-before.png');
  await page.close();
});

test('"show these" shows just the entries of that address, on any day, and find goes on from there', async () => {
  const page = await open();
  assert.deepEqual(await shownWhens(page), [
    '14.03.2024 08:05:19', '18.03.2024 10:02:11', '18.03.2024 16:21:08', '20.03.2024 08:30:00',
    '20.03.2024 09:00:00', '20.03.2024 10:30:00', '20.03.2024 11:00:00', '20.03.2024 11:30:00',
    '20.03.2024 12:00:05', '20.03.2024 13:00:00']);
  await page.locator('#content tr').filter({ has: page.locator('td', { hasText: '09:00:00' }) })
    .locator('a.only').click();
  assert.deepEqual(await shownWhens(page), ['01.03.2024 09:12:40', '13.03.2024 11:30:00', '18.03.2024 10:02:11',
                                            '20.03.2024 09:00:00', '20.03.2024 10:30:00']);
  assert.equal(await page.locator('#searchbox').inputValue(), 'http://weather.example.com/berlin');
  assert.equal(await page.locator('#showall').isChecked(), true);
  assert.equal(new URL(page.url()).hash, '', 'the link does not move the page');
  await shoot(page, 'history-saved-before-only.png');

  // A quick find on the box's text goes on from there: the longer address that begins with
  // this one, and the one in capitals, come in too.
  await page.evaluate(() => find());
  assert.deepEqual(await shownWhens(page), ['01.03.2024 09:12:40', '01.03.2024 10:00:00', '13.03.2024 11:30:00',
                                            '14.03.2024 08:05:19', '18.03.2024 10:02:11', '20.03.2024 09:00:00',
                                            '20.03.2024 10:30:00']);
  await page.close();
});

test('quick find matches titles and addresses, never the notes or across the two', async () => {
  const page = await open();
  const cases = [
    { query: 'v=2&lang', whens: ['20.02.2024 07:15:00', '13.03.2024 12:45:10'] },
    { query: 'sort=<new>', whens: ['20.03.2024 12:00:05', '20.03.2024 13:00:00'] },
    { query: 'once more', whens: ['20.03.2024 13:00:00'] },
    { query: 'news.example.ru', whens: ['18.03.2024 16:21:08', '20.03.2024 08:30:00'] },
    { query: 'новости', whens: ['18.03.2024 16:21:08', '20.03.2024 08:30:00'] },
    { query: 'show these', whens: [] },
    { query: 'saved 2 times', whens: [] },
    { query: 'notes (again)https', whens: [] },
  ];
  for (const c of cases) {
    const shown = await page.evaluate((q) => {
      document.getElementById('searchbox').value = q;
      find();
      const out = [];
      const trs = document.getElementById('content').getElementsByTagName('tr');
      for (let i = 0; i < trs.length; i++) if (trs[i].offsetParent !== null) out.push(i);
      return out;
    }, c.query);
    const list = await rows(page);
    assert.deepEqual(shown.map((i) => list[i].when), c.whens, c.query);
  }
  await page.close();
});

test('a Russian browser gets the notes in Russian', async () => {
  const page = await open(repeatsPage, { locale: 'ru-RU' });
  const all = byWhen(await rows(page));
  assert.equal(all['01.03.2024 09:12:40'].note, 'прежнее сохранение');
  assert.equal(all['20.03.2024 08:30:00'].note, 'Сохранений: 2 · также 18.03.2024 16:21:08 · показать только их');
  await page.locator('#showall').click();
  await shoot(page, 'history-saved-before-ru.png');
  await page.close();
});

test('a page without repeated addresses has no notes', async () => {
  const page = await open(plainPage);
  assert.equal(await page.locator('#content .again').count(), 0);
  assert.equal(await page.evaluate(() => savedGroups.length), 0);
  await page.close();
});

test('a quick find asked for while the page still loads waits for the last day', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, timezoneId: 'UTC' });
  const page = await context.newPage();
  await page.clock.install({ time: now });
  await page.goto(pathToFileURL(repeatsPage).href, { waitUntil: 'load' });
  await page.clock.pauseAt(now + 1000);
  // As before the load handler ran: the days still arriving.
  const early = await page.evaluate(() => {
    pageLoaded = false;
    document.getElementById('searchbox').value = 'weather';
    find();
    return document.querySelectorAll('#content tr.hidden').length;
  });
  assert.equal(early, 0, 'no search before the load');
  await page.clock.runFor(1000);
  assert.equal(await page.locator('#content tr.hidden').count(), 0, 'nor while it keeps loading');
  await page.evaluate(() => { pageLoaded = true; });
  await page.clock.runFor(101);
  assert.deepEqual(await shownWhens(page), ['01.03.2024 09:12:40', '01.03.2024 10:00:00', '13.03.2024 11:30:00',
                                            '14.03.2024 08:05:19', '18.03.2024 10:02:11', '20.03.2024 09:00:00',
                                            '20.03.2024 10:30:00']);
  await page.close();
});
