// The history page with 50,000 entries in headless Chromium: the page's load (navigation
// start to the end of its load handler, which runs show(false)) and find() over every entry
// with the layout it causes. Medians; ends with
//   ms history-load-50k <value>
//   ms history-find-first-50k <value>, ms history-find-slowest-50k <value>
//   ms history-find-50k <value>
// Uses playwright-core from tests/web (scripts/setup installs it) and Debian's Chromium.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const entries = 50000;
const perDay = 100;
const closing = '</div></body></html>\r\n';
const template = readFileSync(new URL('../res/kembro_history.html', import.meta.url), 'latin1');

// Laid out as the writer lays out its rows (see records/history_page.cpp).
function bigPage() {
  const parts = [template.slice(0, template.length - closing.length)];
  const two = (n) => String(n).padStart(2, '0');
  for (let day = 0; day < entries / perDay; day++) {
    parts.push(`<h2>Monday ${two(day % 28 + 1)}.${two(Math.floor(day / 28) % 12 + 1)}.${2000 + Math.floor(day / 336)}</h2>\r\n<table>\r\n`);
    for (let i = 0; i < perDay; i++) {
      const n = day * perDay + i;
      const title = `Article number ${n} about something worth reading again`;
      const link = `news.example.com/${title.replaceAll('%', '%25').replaceAll(' ', '%20')}.html`;
      parts.push(`<tr><td>${two(Math.floor(i / 60) % 24)}:${two(i % 60)}:${two(n % 60)}</td>\r\n` +
                 `<td><a href="${link}" target="_blank"><b>${title}</b><br>https://news.example.com/section-${n % 37}/2024/article-${n}.html</a>\r\n` +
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
const file = join(folder, 'KembroHistory.html');
writeFileSync(file, bigPage(), 'latin1');

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  const loads = [];
  for (let i = 0; i < 5; i++) {
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    loads.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
  }
  const rows = await page.locator('#content tr').count();
  if (rows !== entries) throw new Error(`page holds ${rows} rows`);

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
  console.log(`history page: ${entries} entries, ${(readFileSync(file).length / 1e6).toFixed(1)} MB`);
  console.log(`load runs (ms): ${loads.map((v) => v.toFixed(0)).join(' ')}`);
  console.log(`find runs (ms): ${finds.map((v) => v.toFixed(1)).join(' ')}`);
  // The first search also reads every link once; the slowest one shows all 50,000 rows again.
  console.log(`ms history-load-50k ${median(loads).toFixed(0)}`);
  console.log(`ms history-find-first-50k ${finds[0].toFixed(1)}`);
  console.log(`ms history-find-slowest-50k ${Math.max(...finds.slice(1)).toFixed(1)}`);
  console.log(`ms history-find-50k ${median(finds).toFixed(1)}`);
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}
