// The levels' pictures live beside the page, not in its first download: nothing of them is
// fetched before the first tap has worked; then the service worker keeps every one while the
// page is idle, so that a flag level never opened before plays offline, showing its flag.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, waitFor, tapCanvas } from "./browser.mjs";

const env = withBrowser();

// How many of the flags the service worker's cache holds, and how many its build lists.
function keptFlags(page) {
  return page.evaluate(async () => {
    const listed = ((await (await fetch("sw.js")).text()).match(/'\.\/flags\/[a-z]+\.png'/g) ?? [])
      .length;
    let kept = 0;
    for (const name of await caches.keys()) {
      if (!name.startsWith("tovi-")) continue;
      const keys = await (await caches.open(name)).keys();
      kept += keys.filter((request) => new URL(request.url).pathname.startsWith("/flags/")).length;
    }
    return { listed, kept };
  });
}

test("a flag level never opened plays offline after one visit, and shows its flag", async () => {
  const page = await phonePage(env.browser);
  const fetchedFlags = [];
  page.on("request", (request) => {
    if (new URL(request.url()).pathname.startsWith("/flags/")) fetchedFlags.push(request.url());
  });
  await openGame(page, env.server.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated",
                             { timeout: 10000 });
  // Started and installed for offline play, with no picture fetched yet.
  const before = await keptFlags(page);
  assert.ok(before.listed >= 249, `the worker lists every country's flag (${before.listed})`);
  assert.equal(before.kept, 0, "no flag is kept before the first tap");
  assert.deepEqual(fetchedFlags, [], "no flag is fetched before the first tap");

  // The first tap works; the worker then keeps every picture while the page is idle.
  await tapCanvas(page, "Play");
  await waitFor(page, "Categories/C_Level");
  await page.waitForFunction(async () => {
    let kept = 0;
    for (const name of await caches.keys())
      if (name.startsWith("tovi-"))
        kept += (await (await caches.open(name)).keys())
          .filter((request) => new URL(request.url).pathname.startsWith("/flags/")).length;
    return kept >= 249;
  }, { timeout: 60000, polling: 250 });
  assert.deepEqual(fetchedFlags, [], "the page itself fetched no flag: no level showed one");

  // Offline: the first level of World Capitals, never opened, shows the flag of France.
  await env.server.stop();
  env.server = null;
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
  assert.equal((await state(page)).scene, "Start");
  await tapCanvas(page, "Play");
  await tapCanvas(page, "Categories/C_Level");
  await tapCanvas(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");
  await page.waitForFunction(() => window.tovi.painter.pictures.get("flags/fr.png")?.ready === true,
                             { timeout: 10000 });
  // Its left third is France's blue where the core painted the picture.
  await page.waitForFunction(() => {
    const paint = window.tovi.core.paint(window.tovi.painter.measure, true);
    const [x, y, w, h] = paint.places["Levels/L1/Picture"];
    const pixel = document.getElementById("canvas").getContext("2d")
      .getImageData(Math.round(x + w / 6), Math.round(y + h / 2), 1, 1).data;
    return Math.abs(pixel[0] - 0x00) < 8 && Math.abs(pixel[1] - 0x26) < 8 &&
           Math.abs(pixel[2] - 0x7f) < 8;
  }, { timeout: 10000 });
  // The level's picture asks for an outline: mist just above and below the flag, as fitted.
  const outline = await page.evaluate(() => {
    const paint = window.tovi.core.paint(window.tovi.painter.measure, true);
    const [x, y, w, h] = paint.places["Levels/L1/Picture"].map(Math.round);
    const image = window.tovi.painter.pictures.get("flags/fr.png").image;
    const fit = Math.min(w / image.naturalWidth, h / image.naturalHeight);
    const top = y + Math.trunc((h - Math.max(1, Math.round(image.naturalHeight * fit))) / 2);
    const context = document.getElementById("canvas").getContext("2d");
    return [...context.getImageData(x + Math.round(w / 2), top - 1, 1, 1).data].slice(0, 3);
  });
  assert.deepEqual(outline, [0xa8, 0xb3, 0xc7], "the outline above the flag");
  assert.deepEqual(page.errors, []);
});
