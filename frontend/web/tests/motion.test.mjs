// The clear's motion in the page: the player's Settings start from the system's
// prefers-reduced-motion; with motion, a clear's burst of sparks and coins moves over the level
// and ends, and the page then asks for no frames; with reduced motion, every paint after the
// clear equals the one before. A picture of the level mid-burst goes to
// TOVI_SCREENSHOTS/web-level-clear-burst.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { PHONE, withBrowser, phonePage, openGame, state, tap, waitFor, openFirstLevel } from "./browser.mjs";

const SHOTS = process.env.TOVI_SCREENSHOTS ??
  path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "build", "web",
            "screenshots");

const env = withBrowser();

// Opens a new game (storage of its own) with the system's motion preference, and says what
// Settings shows for it.
async function openWith(preference) {
  const context = await env.browser.createBrowserContext();
  const page = await phonePage(context);
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: preference }]);
  await openGame(page, env.server.url);
  await tap(page, "Settings");
  await waitFor(page, "SettingsPopup/Box/Motion");
  const shown = await page.$eval('#scene [data-path="SettingsPopup/Box/Motion"]',
                                 (e) => e.textContent);
  await tap(page, "SettingsPopup/Box/Close");
  return { page, shown };
}

// Keeps every paint from now on: its burst's step count and its steps.
function recordPaints(page) {
  return page.evaluate(() => {
    window.paints = [];
    let painted = window.tovi.painted;
    Object.defineProperty(window.tovi, "painted", {
      configurable: true,
      get: () => painted,
      set: (paint) => {
        painted = paint;
        window.paints.push({ burst: paint.layers.burst, steps: JSON.stringify(paint.steps) });
      },
    });
  });
}

// The first level cleared with its right answer.
async function clearTheFirstLevel(page) {
  const input = await openFirstLevel(page);
  await input.type("Paris");
  await recordPaints(page);
  await tap(page, "Levels/L1/Answer");
  await waitFor(page, "Feedback", "That's the answer!");
}

// Once the page runs no more frames: the paints it made since the recording began.
async function paintsUntilStill(page) {
  await page.waitForFunction(() => window.tovi.still === true &&
                             (window.tovi.painted?.layers.burst ?? 0) === 0, { timeout: 15000 });
  return page.evaluate(() => window.paints);
}

test("the system's reduced motion: Settings start at off and a clear paints no motion", async () => {
  const { page, shown } = await openWith("reduce");
  assert.equal(shown, "Motion: off");
  await clearTheFirstLevel(page);
  const paints = await paintsUntilStill(page);
  assert.equal((await state(page)).meso, 1050, "the clear pays as ever");
  assert.ok(paints.every((paint) => paint.burst === 0), "no burst");
  // From the frame that shows the clear's message to the one before it goes, nothing moves.
  const shows = paints.filter((paint) => paint.steps.includes("That's the answer!"));
  assert.ok(shows.length >= 2, `the message was painted ${shows.length} times`);
  for (let i = 1; i < shows.length; i++)
    assert.equal(shows[i].steps, shows[i - 1].steps, `paint ${i} equals the one before`);
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test("the system's full motion: Settings start at on and a clear's burst moves, then ends",
     async () => {
  const { page, shown } = await openWith("no-preference");
  assert.equal(shown, "Motion: on");
  await clearTheFirstLevel(page);
  await page.waitForFunction(() => (window.tovi.painted?.layers.burst ?? 0) > 0);
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, "web-level-clear-burst.png"),
                          clip: { x: 0, y: 0, width: PHONE.width, height: PHONE.height,
                                  scale: 1 / 1.5 } });
  const paints = await paintsUntilStill(page);
  // The page may paint a frame twice (after a command, a picture decoded); each frame of the
  // burst shows it somewhere else.
  const bursts = new Set(paints.filter((paint) => paint.burst > 0).map((paint) => paint.steps));
  assert.ok(bursts.size >= 10, `the burst showed ${bursts.size} different frames`);
  assert.equal(paints.at(-1).burst, 0, "the last paint shows it gone");
  // A still screen: no more frames and no more paints.
  const before = await page.evaluate(() => [window.tovi.frames, window.tovi.paints]);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual(await page.evaluate(() => [window.tovi.frames, window.tovi.paints]), before);
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});
