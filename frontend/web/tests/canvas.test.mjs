// The game played on the painted canvas, as a phone's finger plays it: taps land by their
// coordinates on what the core painted and go through its hit test and the reachability rule;
// the answer is typed into the page's <input> over the field; the music and the clear's chime
// are the pack's clips; the message shows in the
// canvas's pixels and in the accessibility layer; the progress survives a reload. A screenshot
// of the cleared level goes to TOVI_SCREENSHOTS/web-level.png (the build's screenshots/;
// scripts/screenshot copies it to docs/screenshots for the README).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import {
  withBrowser, phonePage, openGame, state, waitFor, tapCanvas, canvasPoint, changedPixels, keepCanvas, PHONE,
} from "./browser.mjs";

const SHOTS = process.env.TOVI_SCREENSHOTS ??
  path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "build", "web",
            "screenshots");
const SCREENSHOT = path.join(SHOTS, "web-level.png");

const env = withBrowser();


test("a level played by taps on the canvas", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  const size = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return [canvas.width, canvas.height];
  });
  assert.deepEqual(size, [PHONE.width * 3, PHONE.height * 3], "the canvas has the device's pixels");

  await tapCanvas(page, "Play");
  await waitFor(page, "Categories/C_Level");
  assert.equal((await state(page)).scene, "Select");
  await page.waitForFunction(() => window.tovi.sound.musicClip === "sounds/theme.wav");
  await tapCanvas(page, "Categories/C_Level");
  await tapCanvas(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");

  // The field's <input> lies over the field's box as the core painted it.
  const field = await page.$('#scene input[data-path="Levels/L1/Input"]');
  const box = await field.boundingBox();
  const middle = await canvasPoint(page, "Levels/L1/Input");
  assert.ok(Math.abs(box.x + box.width / 2 - middle.x) < 1 &&
            Math.abs(box.y + box.height / 2 - middle.y) < 1, "the <input> covers the field");
  assert.equal(await field.evaluate((e) => e.getAttribute("enterkeyhint")), "done");

  await page.touchscreen.tap(middle.x, middle.y);
  await page.keyboard.type("Atlantis");
  await keepCanvas(page, "beforeAnswer");
  await tapCanvas(page, "Levels/L1/Answer");
  await waitFor(page, "Feedback", "Think about it again!");
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.ok(await changedPixels(page, "Feedback", "beforeAnswer") > 200,
            "the message is painted on the canvas");
  assert.equal(await page.$eval("#announce", (e) => e.textContent), "Think about it again!");
  assert.equal((await state(page)).meso, 1000);

  await field.click({ clickCount: 3 });
  await page.keyboard.type("Paris");
  await tapCanvas(page, "Levels/L1/Answer");
  await waitFor(page, "Feedback", "That's the answer!");
  const cleared = await state(page);
  assert.equal(cleared.meso, 1050, "the clear pays 50 coins");
  await page.waitForFunction(() => window.tovi.sound.clipsPlayed > 0);  // the pack's chime
  await page.waitForFunction(() => !window.tovi.core.writing);
  // The picture shows the clear once its burst of coins has ended.
  await page.waitForFunction(() => window.tovi.painted && window.tovi.painted.layers.burst === 0);
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: SCREENSHOT,
                          clip: { x: 0, y: 0, width: PHONE.width, height: PHONE.height,
                                  scale: 1 / 1.5 } });

  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.tovi?.ready === true);
  await tapCanvas(page, "Play");
  await tapCanvas(page, "Categories/C_Level");
  await waitFor(page, "Tiles/T1/Solved");
  assert.equal((await state(page)).meso, 1050, "the progress is kept");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a still screen runs no frames", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = await page.evaluate(() => window.tovi.frames);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.equal(await page.evaluate(() => window.tovi.frames), before);
  await tapCanvas(page, "Play");
  await waitFor(page, "Categories/C_Level");
  assert.ok(await page.evaluate(() => window.tovi.frames) > before, "a tap runs frames");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Tab moves the document's focus and the game's with it; Enter goes to the game's", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await canvasPoint(page, "Play");  // the start screen takes input
  let focus = "";
  for (let i = 0; i < 12 && focus !== "Play"; i++) {
    await page.keyboard.press("Tab");
    focus = await page.waitForFunction((before) => window.tovi.core.command({ cmd: "state" })
      .then((r) => r.focus !== before && r.focus), {}, focus).then((h) => h.jsonValue());
  }
  assert.equal(focus, "Play", "Tab reaches Play in the game's order");
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.path), "Play",
               "the document's focus is on the layer's Play, with the game's");
  await page.keyboard.press("Enter");
  await waitFor(page, "Categories/C_Level");
  assert.equal((await state(page)).scene, "Select");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the answer field stays in view when the soft keyboard opens", async () => {
  const context = await env.browser.createBrowserContext();  // storage of its own: level 1 unsolved
  const page = await phonePage(context);
  // A soft keyboard as the page sees one: the visual viewport shrinks and says so.
  await page.evaluateOnNewDocument(() => {
    const viewport = new EventTarget();
    viewport.offsetTop = 0;
    viewport.height = innerHeight;
    Object.defineProperty(window, "visualViewport", { value: viewport });
    window.openKeyboard = (height) => {
      viewport.height = innerHeight - height;
      viewport.dispatchEvent(new Event("resize"));
    };
  });
  await openGame(page, env.server.url);
  await tapCanvas(page, "Play");
  await tapCanvas(page, "Categories/C_Level");
  await tapCanvas(page, "Tiles/T1/Open");
  const field = await page.waitForSelector('#scene input[data-path="Levels/L1/Input"]');
  await field.tap();
  const keyboard = 520;  // more than the space under the field
  await page.evaluate((h) => window.openKeyboard(h), keyboard);
  const box = await field.boundingBox();
  assert.ok(box.y >= 0 && box.y + box.height <= 844 - keyboard + 0.5,
            `the field is above the keyboard: ${JSON.stringify(box)}`);
  // The canvas moved with it, so a tap still lands where the game is painted.
  const middle = await canvasPoint(page, "Levels/L1/Input");
  assert.ok(Math.abs(box.y + box.height / 2 - middle.y) < 1);
  await page.evaluate(() => window.openKeyboard(0));
  assert.equal(await page.$eval("#stage", (e) => e.style.transform), "");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a mouse over a button lights it as in the window", async () => {
  const page = await env.browser.newPage();  // a desktop browser: a mouse, no touch, pixel ratio 1
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ width: 540, height: 960 });
  await openGame(page, env.server.url);
  await canvasPoint(page, "Play");
  // A corner of the button, away from its caption, in the canvas's pixels (the page's here).
  const [x, y] = await page.evaluate(() => {
    const [left, top] = window.tovi.core.paint(window.tovi.painter.measure, true).places.Play;
    return [Math.round(left) + 4, Math.round(top) + 4];
  });
  const colour = () => page.evaluate((px, py) => [...document.getElementById("canvas")
    .getContext("2d").getImageData(px, py, 1, 1).data.slice(0, 3)], x, y);
  await page.mouse.move(2, 2);
  const plain = await colour();
  await page.mouse.move(x, y);
  await page.waitForFunction((px, py, before) => {
    const d = document.getElementById("canvas").getContext("2d").getImageData(px, py, 1, 1).data;
    return d[0] !== before[0] || d[1] !== before[1] || d[2] !== before[2];
  }, { timeout: 5000 }, x, y, plain);
  const lit = await colour();
  assert.ok(lit.every((c, i) => c >= plain[i]), `lighter: ${plain} -> ${lit}`);
  await page.mouse.move(2, 2);
  await page.waitForFunction((px, py, before) => {
    const d = document.getElementById("canvas").getContext("2d").getImageData(px, py, 1, 1).data;
    return d[0] === before[0] && d[1] === before[1] && d[2] === before[2];
  }, { timeout: 5000 }, x, y, plain);
  assert.deepEqual(page.errors, []);
  await page.close();
});
