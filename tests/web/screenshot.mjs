// node screenshot.mjs PAGE PNG [WIDTH]: the whole of a local HTML page, top to bottom, as a PNG
// taken in headless Chromium once a history page has finished preparing itself.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const [page, png, width = '1000'] = process.argv.slice(2);
if (!page || !png) {
  console.error('usage: node screenshot.mjs PAGE PNG [WIDTH]');
  process.exit(2);
}
const browser = await launchChromium();
try {
  const view = await browser.newPage({ viewport: { width: Number(width), height: 400 } });
  await view.goto(pathToFileURL(resolve(page)).href);
  // A history page finishes its saved-before notes after the load; other pages set no mark.
  await view.waitForFunction(() => window.kembroPreparedAt !== undefined, null, { timeout: 5000 })
    .catch(() => {});
  await view.screenshot({ path: resolve(png), fullPage: true });
} finally {
  await browser.close();
}
