// Installable and offline: the page names its manifest and icons, the service worker keeps
// the build, and with the server gone a reload still starts the game.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, waitFor } from "./browser.mjs";

const env = withBrowser();

test("the manifest, its icons and the font load", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    return { type: response.headers.get("content-type"), body: await response.json() };
  });
  assert.equal(manifest.type, "application/manifest+json");
  assert.equal(manifest.body.display, "standalone");
  assert.equal(manifest.body.orientation, "portrait");
  for (const icon of manifest.body.icons) {
    const loaded = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, icon.src);
    if (icon.sizes !== "any") assert.equal(loaded, icon.sizes, icon.src);
  }
  const wasmType = await page.evaluate(async () => {
    const response = await fetch("tovi-core.wasm");
    await response.arrayBuffer();
    return response.headers.get("content-type");
  });
  assert.equal(wasmType, "application/wasm");
  assert.ok(await page.evaluate(async () => {
    await document.fonts.load('16px "NanumGothic"', "저장");
    return document.fonts.check('16px "NanumGothic"', "저장");
  }), "NanumGothic is the page's web font");
  assert.deepEqual(page.errors, []);
  await page.close();  // the next test's tab plays then: one tab at a time
});

test("with the server gone, a reload still starts the game", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  // The worker has taken the page over and keeps every file of the build.
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated",
                             { timeout: 10000 });
  await env.server.stop();
  env.server = null;
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
  assert.equal((await state(page)).scene, "Start");
  await waitFor(page, "Play", "Play");
  assert.deepEqual(page.errors, []);
});
