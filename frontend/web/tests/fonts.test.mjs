// The page's fonts: the first layout waits for the first slice alone (what the pack and the game
// write), and a letter that it lacks, in the answer a player types or on the canvas, fetches the
// slice that has it, from NanumGothic's Hangul or from the Noto fonts behind it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, openFirstLevel } from "./browser.mjs";

const env = withBrowser();

const fetchedFonts = (page) => page.fetched.filter((file) => file.endsWith(".woff2"));
// Waits until the page has fetched a font file that `wanted` matches, other than `before`'s.
async function fetches(page, wanted, before = []) {
  for (let i = 0; i < 200; i++) {
    if (fetchedFonts(page).some((file) => wanted.test(file) && !before.includes(file))) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`no font file like ${wanted} was fetched: ${fetchedFonts(page)}`);
}

test("the first slice alone before the first tap, the others as texts need them", async () => {
  const page = await phonePage(env.browser);
  page.fetched = [];
  page.on("requestfinished", (request) => page.fetched.push(new URL(request.url()).pathname));
  await openGame(page, env.server.url);
  await page.waitForFunction(() => window.tovi.firstPaint !== undefined);
  assert.deepEqual(fetchedFonts(page), ["/fonts/core.woff2"], "only the first slice at start");

  const input = await openFirstLevel(page);
  const typed = "São Tomé Đà Nẵng 서울";
  const paints = await page.evaluate(() => window.tovi.paints);
  await input.type(typed);
  await fetches(page, /\/fonts\/noto-\d+\.woff2$/);  // ã, Đ and ẵ
  await fetches(page, /\/fonts\/nanum-\d+\.woff2$/);  // 서울
  // Once they have come, the canvas measures and paints the typed text again.
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction((n) => window.tovi.paints > n, {}, paints);

  // A text on the canvas alone asks for the slice it needs too, as the pack's texts do: Arabic,
  // from Noto Sans Arabic.
  const before = fetchedFonts(page);
  await page.evaluate(() => {
    const context = document.createElement("canvas").getContext("2d");
    context.font = "16px NanumGothic";
    context.fillText("مرحبا", 0, 16);
  });
  await fetches(page, /\/fonts\/noto-\d+\.woff2$/, before);
  assert.deepEqual(page.errors, []);
});
