// node screenshot.mjs PAGE PNG [WIDTH]: the whole of a local HTML page, top to bottom, as a PNG
// taken in headless Chromium.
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
  await view.screenshot({ path: resolve(png), fullPage: true });
} finally {
  await browser.close();
}
