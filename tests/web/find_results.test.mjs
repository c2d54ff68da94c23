// The results pages of a find (make_find_results) in Debian's headless Chromium: each shows its
// parts in its language, the first entry's link opens the saved file from the page's folder,
// the hostile saves run no script and show as written, and no page holds a script element.
// A screenshot of each language is left in KEMBRO_WEB_OUT.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const dir = process.env.KEMBRO_FIND_RESULTS_DIR;
const outDir = process.env.KEMBRO_WEB_OUT ?? '.';
let browser;

before(async () => {
  assert.ok(dir && existsSync(join(dir, 'KembroFind.html')), `results pages in ${dir} (made by kembro_make_find_results)`);
  mkdirSync(outDir, { recursive: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// Opens a page of the folder; `ran` collects every dialog and console message a script made.
async function open(name, locale = 'en-US') {
  const context = await browser.newContext({ locale, viewport: { width: 1100, height: 800 } });
  const page = await context.newPage();
  const ran = [];
  page.on('dialog', async (dialog) => {
    ran.push(`dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  page.on('console', (message) => ran.push(`console: ${message.text()}`));
  page.on('pageerror', (error) => ran.push(`error: ${error.message}`));
  await page.goto(pathToFileURL(join(dir, name)).href, { waitUntil: 'load' });
  return { context, page, ran };
}

// What the page shows, read from its parts.
const shown = (page) => page.evaluate(() => {
  const text = (selector, root = document) => root.querySelector(selector)?.textContent ?? null;
  return {
    lang: document.documentElement.lang,
    title: document.title,
    header: text('#header h1'),
    query: text('#query'),
    summary: text('#summary'),
    shown: text('#shown'),
    rules: text('#rules'),
    message: text('#message'),
    scripts: document.getElementsByTagName('script').length,
    entries: [...document.querySelectorAll('.entry')].map((entry) => ({
      title: text('b', entry),
      href: entry.querySelector('a')?.getAttribute('href') ?? null,
      missing: text('.missing', entry),
      address: entry.querySelector('a, .gone').lastChild.nodeName === '#text'
        ? entry.querySelector('a, .gone').lastChild.textContent : '',
      snippet: text('.snippet', entry),
      hits: [...entry.querySelectorAll('.snippet b.hit')].map((b) => b.textContent),
      when: text('.when', entry),
    })),
  };
});

const cases = [
  {
    name: 'KembroFind.html', locale: 'en-US', lang: 'en', title: 'Kembro: found pages',
    query: 'Find: "saved page" word*', summary: 'Pages found: 250 (0.04 s) Shown: the first 4.',
    shown: 'Shown: the first 4.',
    rules: 'Every word must match; "two words" is a phrase; word* finds words that begin so; a single Chinese, ' +
      'Japanese or Korean character finds the words it begins.',
    missing: 'file missing', days: ['Wednesday 20.03.2024 14:05:09', 'Wednesday 20.03.2024 09:00:00',
      'Tuesday 19.03.2024 23:59:59', 'Tuesday 19.03.2024 08:30:00'],
    screenshot: 'find-results-en.png',
  },
  {
    name: 'KembroFind_ru.html', locale: 'ru-RU', lang: 'ru', title: 'Kembro: найденные страницы',
    query: 'Поиск: "saved page" word*', summary: 'Найдено страниц: 250 (0,04 с) Показаны первые 4.',
    shown: 'Показаны первые 4.',
    rules: 'Должны совпасть все слова; "два слова" — фраза; слово* находит слова, которые так начинаются; один ' +
      'китайский, японский или корейский иероглиф находит слова, которые с него начинаются.',
    missing: 'файла нет', days: ['среда 20.03.2024 14:05:09', 'среда 20.03.2024 09:00:00',
      'вторник 19.03.2024 23:59:59', 'вторник 19.03.2024 08:30:00'],
    screenshot: 'find-results-ru.png',
  },
];

for (const c of cases) {
  test(`${c.name} shows the query, the count, the rules and each page found`, async () => {
    const { context, page, ran } = await open(c.name, c.locale);
    const s = await shown(page);
    assert.deepEqual(
      { lang: s.lang, title: s.title, header: s.header, query: s.query, summary: s.summary, shown: s.shown,
        rules: s.rules, message: s.message, scripts: s.scripts },
      { lang: c.lang, title: c.title, header: c.title, query: c.query, summary: c.summary, shown: c.shown,
        rules: c.rules, message: null, scripts: 0 });
    assert.deepEqual(s.entries.map((e) => e.title), ['Каталог & цены', 'News of the day', 'far', 'Gone']);
    assert.deepEqual(s.entries.map((e) => e.href), [
      'Sub/Каталог%20%231%20100%25%20&%20co.html', 'news.html', 'file://localhost/D:/Elsewhere/far.html', null]);
    assert.deepEqual(s.entries.map((e) => e.missing), [null, null, null, c.missing]);
    assert.deepEqual(s.entries.map((e) => e.address), [
      'http://example.com/?a=1&b=2', 'http://example.com/news', 'ftp://example.com/far', 'http://example.com/gone']);
    assert.equal(s.entries[0].snippet, 'Before the saved page comes a wordy line of text.');
    assert.deepEqual(s.entries.map((e) => e.hits), [['saved page', 'wordy'], ['Words', 'saved page'], ['word'], ['word']]);
    assert.deepEqual(s.entries.map((e) => e.when), c.days);
    // The marks stand out: bold on a background of their own.
    const mark = await page.locator('b.hit').first().evaluate((b) => {
      const style = getComputedStyle(b);
      return { weight: style.fontWeight, background: style.backgroundColor };
    });
    assert.equal(mark.weight, '700');
    assert.notEqual(mark.background, 'rgba(0, 0, 0, 0)');
    assert.deepEqual(ran, []);
    await page.screenshot({ path: join(outDir, c.screenshot), fullPage: true });
    console.log(`screenshot: ${join(outDir, c.screenshot)}`);
    await context.close();
  });
}

test('the first entry\'s link opens the saved file from the page\'s folder', async () => {
  const { context, page } = await open('KembroFind.html');
  const link = page.locator('.entry a').first();
  const [opened] = await Promise.all([context.waitForEvent('page'), link.click()]);
  await opened.waitForLoadState('load');
  const file = decodeURIComponent(new URL(opened.url()).pathname);
  assert.equal(file, join(dir, 'Sub', 'Каталог #1 100% & co.html'));
  assert.equal(await opened.evaluate(() => document.body.textContent), 'Sub/Каталог #1 100% & co.html');
  assert.equal(readFileSync(file, 'utf8'), 'Sub/Каталог #1 100% & co.html');
  await context.close();
});

test('the pages that list nothing say why and still show the rules', async () => {
  const pages = [
    { name: 'KembroFind_nowords.html', locale: 'en-US', message: 'The query holds no word to find.', summary: null,
      query: 'Find: *?!' },
    { name: 'KembroFind_none_ru.html', locale: 'ru-RU', message: 'Ни на одной сохранённой странице нет всех этих слов.',
      summary: 'Найдено страниц: 0 (0,01 с)', query: 'Поиск: nowhere' },
    { name: 'KembroFind_failed.html', locale: 'en-US', message: 'The index of saved pages could not be read.',
      summary: null, query: 'Find: word' },
  ];
  for (const p of pages) {
    const { context, page, ran } = await open(p.name, p.locale);
    const s = await shown(page);
    assert.deepEqual({ message: s.message, summary: s.summary, query: s.query, entries: s.entries.length,
                       rules: s.rules.length > 0, scripts: s.scripts },
                     { message: p.message, summary: p.summary, query: p.query, entries: 0, rules: true, scripts: 0 },
                     p.name);
    assert.deepEqual(ran, []);
    await context.close();
  }
});

test('the hostile saves run no script and show as written', async () => {
  const { context, page, ran } = await open('KembroFind_hostile.html');
  const links = page.locator('.entry a');
  const count = await links.count();
  assert.equal(count, 6);
  // Whatever a handler could have been waiting for: focus and the pointer on each link.
  for (let i = 0; i < count; i++) {
    await links.nth(i).focus();
    await links.nth(i).hover();
  }
  assert.equal(await page.evaluate(() => window.kembroRan), undefined, 'a hostile text ran as script');
  assert.deepEqual(ran, []);
  const markup = await page.evaluate(() => {
    const all = [...document.querySelectorAll('*')];
    return {
      scripts: document.getElementsByTagName('script').length,
      images: document.getElementsByTagName('img').length,
      withHandlers: all.filter((e) => e.getAttributeNames().some((n) => n.startsWith('on') || n === 'autofocus'))
        .map((e) => e.outerHTML),
      // Every element the page's own writer puts in an entry, and no other.
      foreign: [...document.querySelectorAll('.entry *')]
        .filter((e) => !['A', 'B', 'BR', 'DIV', 'SPAN'].includes(e.nodeName)).map((e) => e.outerHTML),
      query: document.querySelector('#query .query').textContent,
      entries: [...document.querySelectorAll('.entry')].map((entry) => {
        const a = entry.querySelector('a');
        return { title: a.querySelector('b').textContent, address: a.lastChild.textContent,
                 attributes: a.getAttributeNames(), href: a.href,
                 snippet: entry.querySelector('.snippet').textContent,
                 hits: [...entry.querySelectorAll('.snippet b')].map((b) => b.textContent),
                 when: entry.querySelector('.when').textContent };
      }),
    };
  });
  assert.equal(markup.scripts, 0);
  assert.equal(markup.images, 0);
  assert.deepEqual(markup.withHandlers, []);
  assert.deepEqual(markup.foreign, []);
  assert.equal(markup.query, '"<script>window.kembroRan=11</script>');
  assert.deepEqual(markup.entries.map((e) => e.title), [
    'Autofocus', '<img src=x onerror=window.kembroRan=2>', 'Address', 'Mouse over', 'Script address',
    'AT&T &copy; "quoted"']);
  assert.equal(markup.entries[2].address, 'http://x/"><script>window.kembroRan=3</script>');
  assert.equal(markup.entries[5].address, 'http://example.com/?a=1&copy=2');
  for (const e of markup.entries) {
    assert.deepEqual(e.attributes, ['href', 'target'], e.title);
    assert.equal(e.snippet, '<img src=x onerror=window.kembroRan=9> </b><script>window.kembroRan=10</script> &copy; "quoted"');
    assert.deepEqual(e.hits, ['</b><script>window.kembroRan=10</script>']);
    assert.equal(e.when, '<script>window.kembroRan=6</script> 20.03.2024 12:00:00');
  }
  // Each link points at the file that was saved, and those in the folder hold their names.
  const decoded = markup.entries.map((e) => decodeURIComponent(new URL(e.href).pathname));
  assert.deepEqual(decoded, [
    '/C:/x"/autofocus/onfocus=window.kembroRan=1///T.png', join(dir, 'img.html'), join(dir, 'address.html'),
    join(dir, 'a" onmouseover="window.kembroRan=4.html'), join(dir, 'javascript:window.kembroRan=5'),
    join(dir, 'Tom & Jerry #1 100%.html')]);
  assert.ok(markup.entries.every((e) => new URL(e.href).protocol === 'file:' && new URL(e.href).hash === ''));
  for (const file of decoded.slice(1)) assert.equal(readFileSync(file, 'utf8'), file.slice(dir.length + 1), file);
  await context.close();
});
