// The history page with 50,000 entries in headless Chromium: the page's load (navigation
// start to the end of its load handler), the reading after it (every entry, the notes of
// "saved before": one under the newest entry of each repeated address and a mark under each
// earlier one, and the search texts) and find() over every entry with the layout it causes.
// Two pages:
// every address once, and a fifth of the entries repeating an address saved elsewhere on the
// page. Loads alternate between the two; medians. Ends with
//   ms history-load-50k <value>                 every address once
//   ms history-load-saved-before-50k <value>    a fifth of the entries repeat an address
//   ratio history-load-saved-before-50k <value> the second over the first
//   ms history-ready-50k, ms history-ready-saved-before-50k <value>   reading and marking done
//   ms history-find-first-50k <value>           the first search, 500 ms after load
//   ms history-find-slowest-50k <value>
//   ms history-find-50k <value>                 on the page with repeats
//   ms history-show-group-50k <value>           "show these" of one group, the slowest
//   ms history-earlier-save-50k <value>         a mark "earlier save" followed, the slowest
// Uses playwright-core from tests/web (scripts/setup installs it) and Debian's Chromium.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const entries = 50000;
const perDay = 100;
const closing = '</div></body></html>\r\n';
const template = readFileSync(new URL('../res/kembro_history.html', import.meta.url), 'latin1');

// Laid out as the writer lays out its rows (see records/history_page.cpp). With `repeats`,
// every fifth entry carries the address of another entry of the page (10,000 of 50,000).
function bigPage(repeats) {
  const parts = [template.slice(0, template.length - closing.length)];
  const two = (n) => String(n).padStart(2, '0');
  // The j-th entry that is no repeat.
  const plainEntry = (j) => 5 * Math.floor(j / 4) + (j % 4) + 1;
  for (let day = 0; day < entries / perDay; day++) {
    parts.push(`<h2>Monday ${two(day % 28 + 1)}.${two(Math.floor(day / 28) % 12 + 1)}.${2000 + Math.floor(day / 336)}</h2>\r\n<table>\r\n`);
    for (let i = 0; i < perDay; i++) {
      const n = day * perDay + i;
      const page = repeats && n % 5 === 0 ? plainEntry((n / 5 * 13) % 40000) : n;
      const title = `Article number ${n} about something worth reading again`;
      const link = `news.example.com/${title.replaceAll('%', '%25').replaceAll(' ', '%20')}.html`;
      parts.push(`<tr><td>${two(Math.floor(i / 60) % 24)}:${two(i % 60)}:${two(n % 60)}</td>\r\n` +
                 `<td><a href="${link}" target="_blank"><b>${title}</b><br>https://news.example.com/section-${page % 37}/2024/article-${page}.html</a>\r\n` +
                 '</td></tr>\r\n');
    }
    parts.push('</table>\r\n');
  }
  parts.push(closing);
  return parts.join('');
}

function chromiumPath() {
  return process.env.KEMBRO_CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const folder = mkdtempSync(join(tmpdir(), 'kembro-find-bench-'));
const plainFile = join(folder, 'plain', 'KembroHistory.html');
const repeatsFile = join(folder, 'repeats', 'KembroHistory.html');
mkdirSync(dirname(plainFile));
mkdirSync(dirname(repeatsFile));
writeFileSync(plainFile, bigPage(false), 'latin1');
writeFileSync(repeatsFile, bigPage(true), 'latin1');

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  // The load handler's end, and the end of the reading and marking that follow it in slices,
  // both in ms from navigation start.
  const load = async (file) => {
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kembroPreparedAt !== undefined, null, { polling: 20 });
    return page.evaluate(() => [performance.getEntriesByType('navigation')[0].loadEventEnd,
                                window.kembroPreparedAt - performance.timeOrigin]);
  };
  const plainLoads = [];
  const repeatLoads = [];
  const plainReady = [];
  const repeatReady = [];
  await load(plainFile);  // warm the browser's caches once
  for (let i = 0; i < 9; i++) {
    const [plainLoad, plainDone] = await load(plainFile);
    plainLoads.push(plainLoad);
    plainReady.push(plainDone);
    const [repeatLoad, repeatDone] = await load(repeatsFile);
    repeatLoads.push(repeatLoad);
    repeatReady.push(repeatDone);
  }
  // A quick find runs 500 ms after the key that asked for it, at the earliest: load once more
  // and search as soon as the page lets a key through.
  await page.goto(pathToFileURL(repeatsFile).href, { waitUntil: 'load' });
  const firstFind = await page.evaluate(() => new Promise((resolve) => {
    setTimeout(() => {
      document.getElementById('searchbox').value = 'article number 49999';
      const start = performance.now();
      find();
      void document.body.offsetHeight;
      resolve(performance.now() - start);
    }, 500);
  }));
  await page.waitForFunction(() => window.kembroPreparedAt !== undefined, null, { polling: 20 });
  const rows = await page.locator('#content tr').count();
  if (rows !== entries) throw new Error(`page holds ${rows} rows`);
  const notes = await page.locator('#content .again:not(.mark)').count();
  const marks = await page.locator('#content .again.mark').count();
  const groups = await page.evaluate(() => savedGroups.length);
  // Every fifth entry repeats an address saved once elsewhere: 10,000 groups of two.
  if (groups !== entries / 5 || notes !== groups || marks !== entries / 5) {
    throw new Error(`${notes} notes and ${marks} marks in ${groups} groups saved more than once`);
  }

  const queries = ['article number 49999', 'section-3/', 'no such text', 'https', '', 'worth reading'];
  const finds = [];
  for (let round = 0; round < 3; round++) {
    for (const query of queries) {
      finds.push(await page.evaluate((q) => {
        document.getElementById('searchbox').value = q;
        const start = performance.now();
        find();
        void document.body.offsetHeight;  // the style and layout that the new classes cause
        return performance.now() - start;
      }, query));
    }
  }
  // "show these" of the first, a middle and the last group, after a search that shows all.
  const showGroups = [];
  for (const which of [0, 0.5, 1]) {
    showGroups.push(await page.evaluate((w) => {
      document.getElementById('searchbox').value = '';
      find();
      void document.body.offsetHeight;
      const g = Math.round((savedGroups.length - 1) * w);
      const start = performance.now();
      showGroup(g);
      void document.body.offsetHeight;
      return performance.now() - start;
    }, which));
  }
  // A mark "earlier save" of the first, a middle and the last group followed: once with every
  // entry shown (the page scrolls to the newest), once after a search that keeps only the
  // marked entry (its group is shown first).
  const earlierSaves = [];
  for (const hidden of [false, true]) {
    for (const which of [0, 0.5, 1]) {
      earlierSaves.push(await page.evaluate(([w, h]) => {
        const g = Math.round((savedGroups.length - 1) * w);
        const members = savedGroups[g];
        const earlier = findRows[members[0] === members.newest ? members[1] : members[0]];
        document.getElementById('searchbox').value = h ? earlier.link.firstChild.firstChild.nodeValue.toLowerCase() : '';
        find();
        void document.body.offsetHeight;
        const start = performance.now();
        goToNewest(g);
        void document.body.offsetHeight;
        return performance.now() - start;
      }, [which, hidden]));
    }
  }
  console.log(`history page: ${entries} entries, ${(readFileSync(repeatsFile).length / 1e6).toFixed(1)} MB; ` +
              `${notes} notes and ${marks} marks of ${groups} groups saved more than once`);
  console.log(`load runs, every address once (ms): ${plainLoads.map((v) => v.toFixed(0)).join(' ')}`);
  console.log(`load runs, a fifth repeated (ms): ${repeatLoads.map((v) => v.toFixed(0)).join(' ')}`);
  console.log(`ready runs, every address once (ms): ${plainReady.map((v) => v.toFixed(0)).join(' ')}`);
  console.log(`ready runs, a fifth repeated (ms): ${repeatReady.map((v) => v.toFixed(0)).join(' ')}`);
  console.log(`find runs (ms): ${finds.map((v) => v.toFixed(1)).join(' ')}`);
  console.log(`show-group runs (ms): ${showGroups.map((v) => v.toFixed(1)).join(' ')}`);
  console.log(`earlier-save runs (ms): ${earlierSaves.map((v) => v.toFixed(1)).join(' ')}`);
  // The first search runs right after load; the slowest one shows all 50,000 rows again.
  console.log(`ms history-load-50k ${median(plainLoads).toFixed(0)}`);
  console.log(`ms history-load-saved-before-50k ${median(repeatLoads).toFixed(0)}`);
  console.log(`ratio history-load-saved-before-50k ${(median(repeatLoads) / median(plainLoads)).toFixed(3)}`);
  console.log(`ms history-ready-50k ${median(plainReady).toFixed(0)}`);
  console.log(`ms history-ready-saved-before-50k ${median(repeatReady).toFixed(0)}`);
  console.log(`ms history-find-first-50k ${firstFind.toFixed(1)}`);
  console.log(`ms history-find-slowest-50k ${Math.max(...finds).toFixed(1)}`);
  console.log(`ms history-find-50k ${median(finds).toFixed(1)}`);
  console.log(`ms history-show-group-50k ${Math.max(...showGroups).toFixed(1)}`);
  console.log(`ms history-earlier-save-50k ${Math.max(...earlierSaves).toFixed(1)}`);
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}
