// The rewarded ad in the browser is the simulated overlay behind the ad service interface, as
// on the desktop: the countdown painted over the game, "Close" tapped on the canvas before the
// end pays nothing, an ad watched to the end pays; a screen reader finds the countdown and the
// close control.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, tapCanvas, waitFor } from "./browser.mjs";

const env = withBrowser();

// The ad's close control in CSS pixels of the page, once the overlay is painted.
function adClose(page) {
  return page.waitForFunction(() => {
    const ad = window.tovi.core.paint(window.tovi.painter.measure, true).ad;
    if (!ad) return null;
    const ratio = window.devicePixelRatio;
    const box = document.getElementById("canvas").getBoundingClientRect();
    return { x: box.left + (ad.close[0] + ad.close[2] / 2) / ratio,
             y: box.top + (ad.close[1] + ad.close[3] / 2) / ratio, seconds: ad.secondsShown };
  }, { timeout: 10000 }).then((handle) => handle.jsonValue());
}

function adGone(page) {
  return page.waitForFunction(
    () => window.tovi.core.paint(window.tovi.painter.measure, true).ad === null,
    { timeout: 15000 });
}

test("the ad's countdown, closed early for nothing, watched to the end for the reward",
     async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  const coins = (await state(page)).meso;
  await tapCanvas(page, "Shop");
  await tapCanvas(page, "Watch");
  await tapCanvas(page, "AdPopup/Box/OK");
  const close = await adClose(page);
  assert.equal(close.seconds, 5);
  assert.equal(await page.$eval("#adlayer", (e) => e.hidden), false);
  assert.match(await page.$eval("#adtext", (e) => e.textContent), /^Advertisement: \d seconds/);
  assert.equal(await page.$eval("#scene", (e) => e.hidden), true, "the game is out of reach");
  await page.touchscreen.tap(close.x, close.y);
  await adGone(page);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const closed = await state(page);
  assert.equal(closed.meso, coins, "closed early: no reward");
  assert.equal(closed.notice, "Ad closed early: no Tovi Coins this time.", "and the player hears why");

  // The shop loads one ad when it opens (game/ads/g_admob.cpp): the next is the next visit's.
  await tapCanvas(page, "Back");
  await waitFor(page, "Shop");
  await tapCanvas(page, "Shop");
  await tapCanvas(page, "Watch");
  await tapCanvas(page, "AdPopup/Box/OK");
  await adClose(page);
  await adGone(page);
  await page.waitForFunction((c) => window.tovi.core.command({ cmd: "state" }).then((r) =>
    r.meso > c), { timeout: 5000 }, coins);
  assert.equal((await state(page)).meso, coins + 1000, "watched to the end: the reward");
  assert.deepEqual(page.errors, []);
  await page.close();  // the next test's tab plays then: one tab at a time
});

test("a stalled frame counts at most a third of a second, as in the window", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await tapCanvas(page, "Shop");
  await tapCanvas(page, "Watch");
  await tapCanvas(page, "AdPopup/Box/OK");
  await adClose(page);
  // Two frames after stalls of ten seconds each: two thirds of a second of the countdown of 5.
  const ad = await page.evaluate(async () => {
    await window.tovi.core.frame(10);
    await window.tovi.core.frame(10);
    return window.tovi.core.paint(window.tovi.painter.measure, true).ad;
  });
  assert.notEqual(ad, null, "the ad is still on screen");
  assert.ok(ad.secondsShown >= 3, `the countdown shows ${ad.secondsShown}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});
