// The shared steps of the history page's browser tests: opening a page at a fixed time, and a
// screenshot of all of it.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

// Opens `path` in a new context of `browser` whose clock stands at `now` (ms since the epoch,
// UTC) and waits until the page has prepared itself (its saved-before notes follow the load in
// slices).
export async function openHistory(browser, path, { now, locale = 'en-US', viewport = { width: 1280, height: 900 } }) {
  const context = await browser.newContext({ locale, viewport, timezoneId: 'UTC' });
  const page = await context.newPage();
  await page.clock.setFixedTime(now);
  await page.goto(pathToFileURL(path).href, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kembroPreparedAt !== undefined);
  return page;
}

// A screenshot of the whole page into `path`, the view made as tall as the page first so that
// every day is laid out, and given back its size afterwards. Returns the absolute path.
export async function shootWholePage(page, path) {
  const view = page.viewportSize();
  const height = await page.evaluate(() => document.documentElement.scrollHeight);
  await page.setViewportSize({ width: view.width, height: Math.max(view.height, height) });
  const absolute = resolve(path);
  await page.screenshot({ path: absolute, fullPage: true });
  await page.setViewportSize(view);
  return absolute;
}
