// node history_links.mjs <checks.json> <results>
//
// The link check of the end-to-end rows, run on the Linux side of the Wine rig: each check names
// a history page (its Unix path), the index of an entry in it (page order) and the Unix path of
// the file that entry records, which must be on the disk under exactly that name. In Debian's
// headless Chromium the page is opened from its file, the entry's link is clicked as a user
// would, and where the browser then goes (the page it opens, or the download it starts for a
// type it does not show) must be that file. The results, one line per check ("ok <link>" or
// "fail <why>", UTF-8, LF after each), are written to a temporary file that is then renamed to
// <results>, so that a reader never sees half.
import { readFileSync, writeFileSync, renameSync, existsSync } from 'node:fs';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { launchChromium } from '../../web/chromium.mjs';

const [checksPath, resultsPath] = process.argv.slice(2);

async function check(browser, { page: pagePath, index, target }) {
  // The saved file's name as Linux has it on the disk: the UTF-8 of every letter.
  if (!existsSync(target)) return { ok: false, detail: `no file ${target} on the disk` };
  if (!existsSync(pagePath)) return { ok: false, detail: `no history page at ${pagePath}` };
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
    const links = page.locator('#content a');
    const count = await links.count();
    if (index >= count) return { ok: false, detail: `the page has ${count} links, no link ${index}` };
    const link = links.nth(index);
    const href = await link.evaluate((a) => a.href);
    // The link opens a new page (target _blank); a type Chromium does not show starts a download.
    const reached = new Promise((resolve) => {
      context.on('page', (opened) => {
        opened.on('download', (download) => resolve(download.url()));
        opened.waitForLoadState('load').then(() => resolve(opened.url()), () => {});
      });
      page.on('download', (download) => resolve(download.url()));
    });
    await link.click();
    const url = await Promise.race([reached, new Promise((resolve) => setTimeout(() => resolve(''), 15000).unref())]);
    if (!url.startsWith('file:')) return { ok: false, detail: `the link ${href} led to "${url}"` };
    const path = fileURLToPath(url);
    if (path !== target) return { ok: false, detail: `the link ${href} reaches ${path}, not ${target}` };
    if (!existsSync(path)) return { ok: false, detail: `the link ${href} reaches ${path}, which is not there` };
    return { ok: true, detail: href };
  } catch (error) {
    return { ok: false, detail: String(error) };
  } finally {
    await context.close();
  }
}

const checks = JSON.parse(readFileSync(checksPath, 'utf8'));
const results = [];
let browser;
try {
  browser = await launchChromium();
  for (const one of checks) results.push(await check(browser, one));
} catch (error) {
  while (results.length < checks.length) results.push({ ok: false, detail: `Chromium: ${error}` });
} finally {
  await browser?.close();
}
const lines = results.map(({ ok, detail }) => `${ok ? 'ok' : 'fail'} ${detail.replace(/[\r\n]+/g, ' ')}\n`);
writeFileSync(`${resultsPath}.tmp`, lines.join(''));
renameSync(`${resultsPath}.tmp`, resultsPath);
