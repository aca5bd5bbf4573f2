// Input a player never has to fight, on a phone and with a keyboard, in the page: Tab moves the
// document's focus and the game's follows it with its ring painted on the canvas; a dialog takes
// the focus, Enter confirms it and Escape cancels it, never at once and never by a held key;
// quick taps act only on what the player had seen; the answer field keeps the focus through a
// wrong "Check answer"; and Quit asks first, then takes no more input.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  withBrowser, phonePage, openGame, state, tap, waitFor, settled, canvasPoint, tapCanvas,
} from "./browser.mjs";

const env = withBrowser();

async function openFirstLevel(page) {
  await openGame(page, env.server.url);
  await tap(page, "Play");
  await tap(page, "Categories/C_Level");
  await tap(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");
}

// Whether the canvas shows the focus ring (frontend/canvas/frame_composer.h: amber, a gap
// outside the rectangle, turning with the control's corners of 14 units) around the object at
// `path`: the middle line of its band along each side's straight part, and no amber at the
// square corners outside the rounded ones.
function ringAround(page, scenePath) {
  return page.evaluate((p) => {
    const paint = window.tovi.painted;
    const rect = paint.places[p];
    if (!rect) return false;
    const scale = paint.fit.scale;
    const gap = Math.round(2 * scale), width = Math.max(1, Math.round(4 * scale));
    const middle = gap + Math.floor(width / 2);
    const corner = Math.round(14 * scale);
    const [left, top] = [Math.round(rect[0]), Math.round(rect[1])];
    const [right, bottom] = [Math.round(rect[0] + rect[2]), Math.round(rect[1] + rect[3])];
    const context = document.getElementById("canvas").getContext("2d");
    const near = (x, y, w, h) => {
      const data = context.getImageData(x, y, w, h).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4)
        if (Math.abs(data[i] - 0xff) < 12 && Math.abs(data[i + 1] - 0xb7) < 12 &&
            Math.abs(data[i + 2] - 0x03) < 12)
          count++;
      return count;
    };
    const amber = (x, y, w, h) => near(x, y, w, h) >= (w * h) * 0.9;
    const [l, t, r, b] = [left + corner, top + corner, right - corner, bottom - corner];
    return amber(l, top - middle, r - l, 1) && amber(l, bottom + middle, r - l, 1) &&
           amber(left - middle, t, 1, b - t) && amber(right + middle, t, 1, b - t) &&
           near(left - middle, top - middle, 1, 1) === 0 &&
           near(right + middle - 1, top - middle, 1, 1) === 0 &&
           near(left - middle, bottom + middle - 1, 1, 1) === 0 &&
           near(right + middle - 1, bottom + middle - 1, 1, 1) === 0;
  }, scenePath);
}

// Waits until the document's focus, the game's and the painted ring are all on `path`.
async function focusOn(page, scenePath) {
  await page.waitForFunction((p) => document.activeElement?.dataset.path === p &&
                                    window.tovi.painted?.places[p], { timeout: 10000 }, scenePath);
  assert.equal((await state(page)).focus, scenePath, "the game's focus follows the document's");
  assert.ok(await ringAround(page, scenePath), `the ring around ${scenePath}`);
}

async function shiftTab(page) {
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
}

test("Tab walks a level and a dialog, the ring in the pixels at each step", async (t) => {
  const page = await phonePage(env.browser);
  t.after(() => page.close());
  await openFirstLevel(page);
  await focusOn(page, "Levels/L1/Input");
  const level = ["Levels/L1/Answer", "Levels/L1/HintButton", "Levels/L1/AdButton",
                 "Levels/L1/GuideButton", "Levels/L1/Back"];
  let before = "Levels/L1/Input";
  for (const path of level) {
    await page.keyboard.press("Tab");
    await focusOn(page, path);
    assert.equal(await ringAround(page, before), false, `no ring left on ${before}`);
    before = path;
  }
  for (const path of level.slice(1, -1).reverse()) {
    await shiftTab(page);
    await focusOn(page, path);
  }
  // "Answer it" opens its dialog, which takes the focus on its confirming control.
  await settled(page);
  await page.keyboard.press("Enter");
  await focusOn(page, "Levels/L1/HintBuyPopup/Box/OK");
  await page.keyboard.press("Tab");
  await focusOn(page, "Levels/L1/HintBuyPopup/Box/Cancel");
  assert.equal(await ringAround(page, "Levels/L1/HintBuyPopup/Box/OK"), false);
  await shiftTab(page);
  await focusOn(page, "Levels/L1/HintBuyPopup/Box/OK");
  // Closed, it gives the focus back to the control that opened it.
  await settled(page);
  await page.keyboard.press("Escape");
  await focusOn(page, "Levels/L1/HintButton");
  assert.deepEqual(page.errors, []);
});

test("Enter and Escape in a dialog, never at once and never by a held key", async (t) => {
  const page = await phonePage(env.browser);
  t.after(() => page.close());
  await openFirstLevel(page);
  const dialog = "Levels/L1/HintBuyPopup/Box/OK";
  const open = (reply) => reply.objects.some((item) => item.path === dialog);
  await tap(page, "Levels/L1/HintButton");
  await focusOn(page, dialog);
  // At once, Enter does nothing: the dialog has not settled in sight.
  await page.keyboard.press("Enter");
  assert.ok(open(await state(page)), "the dialog stays open");
  await settled(page);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.activeElement?.dataset.path === "Levels/L1/Input");
  assert.equal(open(await state(page)), false, "Escape cancelled it");
  assert.equal((await state(page)).hint, 0);

  // Enter held over "Answer it": it opens the dialog once, and its repeats never confirm it.
  await page.evaluate(() => document.querySelector(
    '#scene [data-path="Levels/L1/HintButton"]').focus());
  await focusOn(page, "Levels/L1/HintButton");
  await settled(page);
  await page.keyboard.down("Enter");
  await focusOn(page, dialog);
  await settled(page);
  for (let i = 0; i < 4; i++) await page.keyboard.down("Enter");  // the repeats
  await page.keyboard.up("Enter");
  await page.evaluate(() => window.tovi.core.flush());
  const held = await state(page);
  assert.ok(open(held), "still asking");
  assert.equal(held.hint, 0, "nothing bought");
  // A press of its own, once it has settled, confirms it.
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.querySelector(
    '#scene [data-path="Levels/L1/HintBuyPopup/Box/OK"]'));
  const bought = await state(page);
  assert.equal(bought.hint, 1);
  assert.equal(bought.meso, 200);
  assert.deepEqual(page.errors, []);
});

test("three quick taps on the Shop's Buy buy once and open nothing else", async (t) => {
  const page = await phonePage(env.browser);
  t.after(() => page.close());
  await openGame(page, env.server.url);
  await tap(page, "Shop");
  await tap(page, "Buy");
  // The dialog's Buy lies over the Shop's Watch, and Watch's dialog puts its own Watch there.
  const { x, y } = await canvasPoint(page, "BuyPopup/Box/OK");
  for (let i = 0; i < 3; i++) await page.touchscreen.tap(x, y);
  await page.evaluate(() => window.tovi.core.flush());
  const after = await state(page);
  assert.equal(after.hint, 1, "one hint item");
  assert.equal(after.meso, 200, "paid once");
  assert.deepEqual(after.objects.filter((item) => /Popup\//.test(item.path)), [],
                   "no dialog open");
  assert.deepEqual(page.errors, []);
});

test("a double tap on a category opens its page and stays there", async (t) => {
  const page = await phonePage(env.browser);
  t.after(() => page.close());
  await openGame(page, env.server.url);
  await tap(page, "Play");
  // The third category, where its page has level 1.
  const { x, y } = await canvasPoint(page, "Categories/C_Oevel");
  const at = { x: x - 40, y };
  await page.touchscreen.tap(at.x, at.y);
  await page.touchscreen.tap(at.x, at.y);
  await waitFor(page, "Tiles/T1/Open");
  await page.evaluate(() => window.tovi.core.flush());
  const tile = await page.evaluate(() => {
    const [left, top, w, h] = window.tovi.painted.places["Tiles/T1/Open"];
    const box = document.getElementById("canvas").getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { left: box.left + left / ratio, top: box.top + top / ratio, w: w / ratio, h: h / ratio };
  });
  assert.ok(at.x >= tile.left && at.x < tile.left + tile.w && at.y >= tile.top &&
            at.y < tile.top + tile.h, "the second tap fell on level 1's tile");
  const after = await state(page);
  assert.ok(after.objects.some((item) => item.path === "Tiles/T1/Open"), "on the page");
  assert.equal(after.objects.some((item) => item.path.startsWith("Levels/")), false,
               "no level opened");
  assert.deepEqual(page.errors, []);
});

test("a tap on Check answer after a wrong answer leaves the field focused", async (t) => {
  const page = await phonePage(env.browser);
  t.after(() => page.close());
  await openFirstLevel(page);
  const input = await page.$('#scene input[data-path="Levels/L1/Input"]');
  await input.tap();
  await input.type("Atlantis");
  await tapCanvas(page, "Levels/L1/Answer");
  await waitFor(page, "Feedback", "Think about it again!");
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.path), "Levels/L1/Input",
               "the field keeps the phone's keyboard");
  assert.equal((await state(page)).focus, "Levels/L1/Input");
  // Typing goes on in it; the clear then gives the focus to Next level.
  await input.click({ clickCount: 3 });
  await input.type("Paris");
  await page.keyboard.press("Enter");
  await waitFor(page, "Levels/L1/Clear/Next");
  await page.waitForFunction(() =>
    document.activeElement?.dataset.path === "Levels/L1/Clear/Next");
  assert.deepEqual(page.errors, []);
});

test("Quit asks first, Keep playing plays on, and Quit then takes no more input", async (t) => {
  const page = await phonePage(env.browser);
  t.after(() => page.close());
  await openGame(page, env.server.url);
  const asked = () => page.waitForFunction(() => !document.getElementById("quit").hidden &&
                                                  performance.now() >= window.tovi.quitSettledAt);
  await tapCanvas(page, "Quit");
  await asked();
  assert.equal(await page.$eval("#quit-line", (e) => e.textContent),
               "Quit Tovi Quiz? Your progress is saved.");
  assert.equal(await page.evaluate(() => document.activeElement?.id), "quit-stay");
  await page.click("#quit-stay");
  await page.waitForFunction(() => document.getElementById("quit").hidden);
  assert.equal((await state(page)).quit, false, "the game plays on");
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  await tap(page, "Back");
  await tapCanvas(page, "Quit");
  await asked();
  await page.click("#quit-leave");
  await page.waitForFunction(() => window.tovi.ended === true);
  assert.match(await page.$eval("#quit-line", (e) => e.textContent), /has ended/);
  assert.equal(await page.evaluate(() => document.getElementById("game").inert), true);
  // A tap where Play is painted reaches nothing.
  const frames = await page.evaluate(() => window.tovi.frames);
  await page.touchscreen.tap(195, 400);
  await page.keyboard.press("Enter");
  await page.evaluate(() => window.tovi.core.flush());
  assert.equal((await state(page)).scene, "Start");
  assert.equal(await page.evaluate(() => window.tovi.frames), frames, "no frame ran");
  assert.deepEqual(page.errors, []);
});
