// Pages written from hostile texts (make_hostile): saved paths, titles, addresses and a day
// heading that would run script or add markup if they reached the page unescaped. In Debian's
// headless Chromium no script of theirs runs, the texts show as written, and every link and
// the frame still point at the files that were saved.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const dir = process.env.KEMBRO_HOSTILE_DIR;
let browser;

before(async () => {
  assert.ok(dir && existsSync(join(dir, 'KembroHistory.html')), `hostile pages in ${dir} (made by kembro_make_hostile)`);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// Opens a file of the folder; `ran` collects every dialog a script opened.
async function open(name) {
  const context = await browser.newContext({ locale: 'en-US', timezoneId: 'UTC' });
  const page = await context.newPage();
  const ran = [];
  page.on('dialog', async (dialog) => {
    ran.push(dialog.message());
    await dialog.dismiss();
  });
  await page.clock.setFixedTime(Date.UTC(2024, 2, 20, 14, 0, 0));
  await page.goto(pathToFileURL(join(dir, name)).href, { waitUntil: 'load' });
  return { page, ran };
}

const decodedPath = (href) => decodeURIComponent(new URL(href).pathname);

test('the history page runs no script of its texts and shows them as written', async () => {
  const { page, ran } = await open('KembroHistory.html');
  await page.locator('#showall').click();
  const links = page.locator('#content a');
  const count = await links.count();
  assert.equal(count, 6);
  // Whatever a handler could have been waiting for: focus, pointer, a click on each link.
  for (let i = 0; i < count; i++) {
    await links.nth(i).focus();
    await links.nth(i).hover();
  }
  assert.equal(await page.evaluate(() => window.kembroRan), undefined, 'a hostile text ran as script');
  assert.deepEqual(ran, []);
  const markup = await page.evaluate(() => {
    const content = document.getElementById('content');
    const withHandlers = [...content.querySelectorAll('*')].filter((e) =>
      e.getAttributeNames().some((name) => name.startsWith('on') || name === 'autofocus'));
    return {
      scripts: content.getElementsByTagName('script').length,  // the content line's own
      images: content.getElementsByTagName('img').length,
      withHandlers: withHandlers.map((e) => e.outerHTML),
      heading: content.querySelector('h2').textContent,
      rows: [...content.querySelectorAll('tr')].map((tr) => {
        const a = tr.querySelector('a');
        return { title: a.querySelector('b').textContent, address: a.lastChild.textContent, href: a.href,
                 attributes: a.getAttributeNames() };
      }),
    };
  });
  assert.equal(markup.scripts, 1);
  assert.equal(markup.images, 0);
  assert.deepEqual(markup.withHandlers, []);
  assert.equal(markup.heading, '<script>window.kembroRan=6</script> 20.03.2024');
  assert.deepEqual(markup.rows.map((r) => r.title), [
    'Autofocus', '<img src=x onerror=window.kembroRan=2>', 'Address', 'Mouse over', 'Script address',
    'AT&T &copy; "quoted"']);
  assert.equal(markup.rows[2].address, 'http://x/"><script>window.kembroRan=3</script>');
  assert.equal(markup.rows[5].address, 'http://example.com/?a=1&copy=2');
  for (const row of markup.rows) assert.deepEqual(row.attributes, ['href', 'target'], row.title);

  // Each link points at the file that was saved.
  const here = (name) => join(dir, name);
  assert.deepEqual(markup.rows.map((r) => decodedPath(r.href)), [
    '/C:/x"/autofocus/onfocus=window.kembroRan=1///T.png',
    here('img.html'), here('address.html'), here('a" onmouseover="window.kembroRan=4.html'),
    here('javascript:window.kembroRan=5'), here('Tom & Jerry #1 100%.html')]);
  assert.ok(markup.rows.every((r) => new URL(r.href).protocol === 'file:' && new URL(r.href).hash === ''));
  for (const row of markup.rows.slice(1)) {
    const file = decodedPath(row.href);
    assert.equal(readFileSync(file, 'utf8'), file.slice(dir.length + 1), file);
  }
  await page.close();
});

test('the index page frames the saved file and runs no script of its name or address', async () => {
  const { page, ran } = await open('T.html');
  const framed = join(dir, 'T_files', 'a" onload="window.kembroRan=7.html');
  await page.waitForFunction(() => document.getElementsByTagName('frame').length === 1);
  const frame = page.frames().find((f) => f !== page.mainFrame());
  assert.ok(frame, 'the frame is there');
  await frame.waitForLoadState('load');
  assert.equal(decodedPath(frame.url()), framed);
  assert.equal(await frame.evaluate(() => document.body.textContent), 'framed page');
  const markup = await page.evaluate(() => ({
    frameAttributes: document.querySelector('frame').getAttributeNames(),
    scripts: document.getElementsByTagName('script').length,
    ran: window.kembroRan,
  }));
  assert.deepEqual(markup, { frameAttributes: ['src'], scripts: 0, ran: undefined });
  assert.deepEqual(ran, []);
  await page.close();
});
