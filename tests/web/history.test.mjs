// The history page that the real writer made over several days (make_history), in Debian's
// headless Chromium driven by Playwright. The browser's clock is fixed at Wednesday
// 20.03.2024 14:00 UTC, the last day of the page. Screenshots are left in KEMBRO_WEB_OUT.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const pagePath = process.env.KEMBRO_HISTORY_PAGE;
const outDir = process.env.KEMBRO_WEB_OUT ?? '.';
const now = Date.UTC(2024, 2, 20, 14, 0, 0);

let browser;

// A whole-page screenshot. Days out of view are not laid out (content-visibility), so the
// view is first made as tall as the page, then put back.
async function shoot(page, name) {
  const view = page.viewportSize();
  const height = await page.evaluate(() => document.documentElement.scrollHeight);
  await page.setViewportSize({ width: view.width, height: Math.max(view.height, height) });
  await page.screenshot({ path: join(outDir, name), fullPage: true });
  await page.setViewportSize(view);
}

before(async () => {
  assert.ok(pagePath && existsSync(pagePath), `history page ${pagePath} (made by kembro_make_history)`);
  mkdirSync(outDir, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// With `timers`, the page's timers run only when the test moves its clock (runFor), so the
// 500 ms of the quick find are measured on the page's clock, not on a busy machine's.
async function open({ locale = 'en-US', viewport = { width: 1280, height: 900 }, timers = false } = {}) {
  const context = await browser.newContext({ locale, viewport, timezoneId: 'UTC' });
  const page = await context.newPage();
  if (timers) {
    await page.clock.install({ time: now });
  } else {
    await page.clock.setFixedTime(now);
  }
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
  if (timers) await page.clock.pauseAt(now + 1000);
  return page;
}

const visibleDays = (page) => page.locator('#content h2:visible').allTextContents();
const visibleTitles = (page) => page.locator('#content tr:visible b').allTextContents();

const recentDays = ['Thursday 14.03.2024', 'Monday 18.03.2024', 'Wednesday 20.03.2024'];
const allDays = ['Friday 01.03.2024', 'Wednesday 13.03.2024', ...recentDays];

test('at first only today and the six days before it are shown', async () => {
  const page = await open();
  assert.deepEqual(await visibleDays(page), recentDays);
  assert.equal(await page.locator('#content').getAttribute('class'), 'visible');
  assert.equal(await page.locator('#content table:visible').count(), 3);
  assert.equal(await page.locator('#content tr:visible').count(), 2 + 3 + 4);
  assert.equal(await page.locator('#showall').isChecked(), false);
  assert.equal(await page.locator('#searchbox').inputValue(), 'Quick find');
  await shoot(page, 'history-wide.png');
  await page.close();
});

test('"Show all" shows every day and hides the older ones again', async () => {
  const page = await open();
  await page.locator('#showall').click();
  assert.deepEqual(await visibleDays(page), allDays);
  await shoot(page, 'history-all.png');
  await page.locator('label[for=showall]').click();  // the label works the box too
  assert.deepEqual(await visibleDays(page), recentDays);
  await page.close();
});

test('quick find filters rows 500 ms after the last key and hides days without rows', async () => {
  const page = await open({ timers: true });
  const box = page.locator('#searchbox');
  await box.click();
  await page.keyboard.type('WIKI');
  assert.equal(await page.locator('#showall').isChecked(), true, 'a key ticks "Show all"');
  assert.deepEqual(await visibleDays(page), recentDays, 'nothing filtered yet');
  await page.clock.runFor(499);
  assert.deepEqual(await visibleDays(page), recentDays, 'still nothing filtered before 500 ms');
  await page.clock.runFor(2);
  // Matches in the title or the address, any letter case, whatever the day's date.
  assert.deepEqual(await visibleDays(page), ['Wednesday 13.03.2024', 'Monday 18.03.2024']);
  assert.deepEqual(await visibleTitles(page), ['Opera (web browser) — Wikipedia', 'Windows XP — Wikipedia']);
  await shoot(page, 'history-find.png');

  await box.fill('');
  await box.press('Backspace');  // fill alone sends no key release
  await page.clock.runFor(600);
  assert.deepEqual(await visibleDays(page), allDays, 'an empty query shows every day with rows');

  await box.fill('news.example.ru');
  await box.press('End');
  await page.clock.runFor(600);
  assert.deepEqual(await visibleTitles(page), ['Новости дня']);
  await page.close();
});

test('the search box default text goes on focus and comes back on leaving it empty', async () => {
  const page = await open();
  const box = page.locator('#searchbox');
  await box.focus();
  assert.equal(await box.inputValue(), '');
  await box.blur();
  assert.equal(await box.inputValue(), 'Quick find');
  await box.focus();
  await page.keyboard.type('cake');
  await box.blur();
  assert.equal(await box.inputValue(), 'cake');
  await box.focus();
  assert.equal(await box.inputValue(), 'cake');
  await page.close();
});

test('a Russian browser gets the Russian texts, others the English ones', async () => {
  const cases = [
    { locale: 'ru', russian: true },
    { locale: 'ru-RU', russian: true },
    { locale: 'ru-UA', russian: false },
    { locale: 'de-DE', russian: false },
  ];
  for (const c of cases) {
    const page = await open({ locale: c.locale });
    assert.equal(await page.evaluate(() => navigator.language), c.locale);
    const texts = await page.evaluate(() => [
      document.querySelector('h1').textContent,
      document.querySelector('label[for=showall]').textContent,
      document.getElementById('searchbox').value,
    ]);
    assert.deepEqual(texts, c.russian ? ['История', ' Показать всё', 'Быстрый поиск'] : ['History', ' Show all', 'Quick find'],
                     c.locale);
    const box = page.locator('#searchbox');
    await box.focus();
    assert.equal(await box.inputValue(), '', c.locale);
    await box.blur();
    assert.equal(await box.inputValue(), texts[2], c.locale);
    if (c.locale === 'ru-RU') {
      await page.locator('#showall').click();
      await shoot(page, 'history-ru.png');
    }
    await page.close();
  }
});

test('the rows show what the writer put in them', async () => {
  const page = await open();
  await page.locator('#showall').click();
  const rows = await page.$$eval('#content tr', (trs) => trs.map((tr) => {
    const a = tr.querySelector('a');
    return {
      time: tr.cells[0].textContent,
      title: a.querySelector('b').textContent,
      address: a.lastChild.nodeName === 'BR' ? '' : a.lastChild.textContent,
      file: decodeURIComponent(new URL(a.href).pathname),
      target: a.target,
    };
  }));
  const byTime = Object.fromEntries(rows.map((r) => [r.time, r]));
  assert.equal(rows.length, 12);
  assert.equal(byTime['08:30:00'].title, 'Новости дня');
  assert.ok(byTime['08:30:00'].file.endsWith('/Новости дня.html'));
  assert.equal(byTime['09:15:42'].title, 'Choosing between <vector> and <list>');
  assert.equal(byTime['09:15:42'].address, 'https://blog.example.dev/containers?sort=<new>');
  assert.ok(byTime['12:00:05'].file.endsWith('/Budget 100%.html'), byTime['12:00:05'].file);
  assert.equal(byTime['12:00:05'].address, '');
  assert.equal(byTime['13:45:59'].title, 'opera-download-page');
  assert.equal(byTime['16:21:08'].title, 'invoice-2024-03');
  assert.equal(byTime['16:21:08'].address, '', 'about:blank is not shown');
  assert.ok(byTime['16:21:08'].file.endsWith('/Docs #3/invoice-2024-03.txt'), byTime['16:21:08'].file);
  assert.ok(byTime['11:30:00'].file.endsWith('/en.wikipedia.org/Opera (web browser) - Wikipedia.html'));
  assert.equal(byTime['10:40:37'].file, '/D:/Pictures/Holiday 2024/sunset.jpg');
  assert.ok(rows.every((r) => r.target === '_blank'));
  await page.close();
});

test('narrow screens and print keep the page legible', async () => {
  const page = await open({ viewport: { width: 390, height: 844 } });
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 390, `no sideways scrolling on a phone (page is ${width} px wide)`);
  await shoot(page, 'history-narrow.png');
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.locator('#header').isVisible(), false, 'print hides the header');
  assert.deepEqual(await visibleDays(page), allDays, 'print shows every day');
  await shoot(page, 'history-print.png');
  await page.pdf({ path: join(outDir, 'history-print.pdf'), format: 'A4' });
  await page.close();
});
