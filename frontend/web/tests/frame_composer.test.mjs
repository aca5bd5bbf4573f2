// The frame composer in the page: the table of frames that the window's test plays too
// (tests/frontend/frame_cases.json), each case played through the core's own frames, pointer
// and paint (tovi_compose_case) and measured with the page's font; and the damage that the
// page's paint reply carries.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { withBrowser, phonePage, openGame, tapCanvas, waitFor } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const TABLE = JSON.parse(fs.readFileSync(
  path.join(here, "..", "..", "..", "tests", "frontend", "frame_cases.json"), "utf8"));
const PARTS = ["scene", "fade", "ad", "notice"];

const env = withBrowser();

// The case's frame as the core paints it.
function compose(page, testCase) {
  return page.evaluate((c) => {
    const module = window.tovi.core.module;
    module.toviMeasure = window.tovi.painter.measure;
    return JSON.parse(module.ccall("tovi_compose_case", "string", ["string"], [JSON.stringify(c)]));
  }, { ...testCase, scene: TABLE.scenes[testCase.scene] });
}

test("the page paints the steps of every case of the table", async (t) => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  for (const testCase of TABLE.cases) {
    await t.test(testCase.name, async () => {
      const paint = await compose(page, testCase);
      const parts = PARTS.flatMap((part) => Array(paint.layers[part]).fill(part));
      assert.equal(paint.steps.length, testCase.steps.length, JSON.stringify(paint.steps));
      testCase.steps.forEach((expected, i) => {
        const step = paint.steps[i];
        const where = `step ${i}: ${JSON.stringify(step)}`;
        assert.equal(parts[i], expected.part, where);
        assert.equal(step.k, expected.kind, where);
        if (expected.rect) assert.deepEqual(step.r, expected.rect, where);
        if (expected.color) assert.equal(step.c, parseInt(expected.color.slice(1), 16), where);
      });
    });
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the page's paint reply says what changed since the paint before", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await tapCanvas(page, "Play");
  await waitFor(page, "Categories/C_Level");
  // Once the page's own frames have stopped, nothing paints between the calls below.
  await page.waitForFunction(async () => {
    const before = window.tovi.frames;
    await new Promise((resolve) => setTimeout(resolve, 300));
    return window.tovi.frames === before;
  }, { timeout: 10000 });
  const damage = await page.evaluate(async () => {
    const { core, painter } = window.tovi;
    const whole = [[0, 0, painter.canvas.width, painter.canvas.height]];
    core.paint(painter.measure, true);
    const still = core.paint(painter.measure, true).damage;
    await core.command({ cmd: "press", path: "Back" });
    await core.frame(1 / 60);
    const changed = core.paint(painter.measure, true).damage;
    return { whole, still, changed };
  });
  assert.deepEqual(damage.still, [], "nothing changed: no damage");
  assert.deepEqual(damage.changed, damage.whole, "a new scene: the whole canvas");
  assert.deepEqual(page.errors, []);
  await page.close();
});
