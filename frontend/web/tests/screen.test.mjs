// The whole screen: on a phone, a small Android phone, a tablet and a desktop the canvas reaches
// every edge, and once the first paint is on screen and the page's frames have settled, a tap
// at the middle of the painted Play opens Select: after a load, a reload, a resize and a
// rotation alike, since what is painted and what a tap hits come from one fit. On a notched
// phone (safe areas emulated through CDP) the backgrounds paint under the notch and the home
// indicator while every control stays inside.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, waitFor } from "./browser.mjs";

const env = withBrowser();

const SCREENS = [
  { name: "a phone of 390 x 844 at 3x",
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: "an Android phone of 360 x 640 at 2x",
    viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: "a tablet of 820 x 1180 at 2x",
    viewport: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: "a desktop of 1280 x 800",
    viewport: { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false } },
];

const NIGHT = [0x1e, 0x2a, 0x44];  // the background of Start and Select
const TEAL = [0x1f, 0x7a, 0x70];   // Play

// Until the first paint is on screen, the scene takes input, no frame is due any more and its
// controls have settled in sight (a tap before that counts on nothing just shown).
function settled(page) {
  return page.waitForFunction(
    () => window.tovi?.ready && window.tovi.still && window.tovi.painted?.inputOpen &&
          performance.now() >= window.tovi.painted.settledAt &&
          window.tovi.painted.width === document.getElementById("canvas").width &&
          window.tovi.painted.height === document.getElementById("canvas").height,
    { timeout: 10000 });
}

// The middle of the object at `path` as the canvas shows it now (the page's last paint), in
// CSS pixels, with the colour of the canvas's pixel there.
function paintedMiddle(page, scenePath) {
  return page.evaluate((p) => {
    const rect = window.tovi.painted.places[p];
    if (!rect) throw new Error(`${p} is not painted`);
    const canvas = document.getElementById("canvas");
    const x = Math.round(rect[0] + rect[2] / 2), y = Math.round(rect[1] + rect[3] / 2);
    const pixel = [...canvas.getContext("2d").getImageData(x, y, 1, 1).data].slice(0, 3);
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { x: box.left + x / ratio, y: box.top + y / ratio, pixel };
  }, scenePath);
}

function near(pixel, rgb, tolerance) {
  return pixel.every((value, i) => Math.abs(value - rgb[i]) <= tolerance);
}

// Taps the painted object at `path` as the screen's pointer does: a finger, or a mouse.
async function tapPainted(page, scenePath, touch) {
  const at = await paintedMiddle(page, scenePath);
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  return at;
}

// After each way of coming to Start on a new screen: Play, where it is painted, opens Select;
// Back, where it is painted, returns to Start.
async function playOpensSelect(page, touch, when) {
  await settled(page);
  // The paint on screen is fitted as MatchCanvas decides for this shape (by height on a screen
  // wider than 9:16), not by the match of the frame before.
  const fit = await page.evaluate(() => ({ ...window.tovi.painted.fit,
                                           width: window.tovi.painted.width,
                                           height: window.tovi.painted.height }));
  const byHeight = fit.width / fit.height > 0.5625;
  const scale = byHeight ? fit.height / 960 : fit.width / 540;
  assert.ok(Math.abs(fit.scale - scale) < 1e-3,
            `${when}: fitted by ${byHeight ? "height" : "width"} (${fit.scale} for ${scale})`);
  const play = await paintedMiddle(page, "Play");
  assert.ok(near(play.pixel, TEAL, 60), `${when}: Play is painted where the paint says`);
  await tapPainted(page, "Play", touch);
  await waitFor(page, "Categories/C_Level");
  assert.equal((await state(page)).scene, "Select", `${when}: the first tap opened Select`);
  await settled(page);
  await tapPainted(page, "Back", touch);
  await waitFor(page, "Play");
}

for (const screen of SCREENS) {
  test(`${screen.name}: the first tap on the painted Play opens Select after a load, a reload, ` +
       "a resize and a rotation", async () => {
    const page = await phonePage(env.browser, screen.viewport);
    const touch = screen.viewport.hasTouch;
    await openGame(page, env.server.url);
    await playOpensSelect(page, touch, "after the load");

    // Edge to edge: the scene's own colours in the canvas's first and last rows and columns.
    await settled(page);
    const edges = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const context = canvas.getContext("2d");
      const line = (x, y, w, h) => [...context.getImageData(x, y, w, h).data];
      return [line(0, 0, canvas.width, 1), line(0, canvas.height - 1, canvas.width, 1),
              line(0, 0, 1, canvas.height), line(canvas.width - 1, 0, 1, canvas.height)];
    });
    for (const [i, edge] of edges.entries())
      for (let p = 0; p < edge.length; p += 4)
        assert.ok(near(edge.slice(p, p + 3), NIGHT, 2),
                  `edge ${i} at ${p / 4}: the background, no letterbox`);

    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
    await playOpensSelect(page, touch, "after a reload");

    const other = SCREENS[(SCREENS.indexOf(screen) + 1) % SCREENS.length].viewport;
    await page.setViewport({ ...screen.viewport, width: other.width, height: other.height });
    await playOpensSelect(page, touch, "after a resize");

    await page.setViewport({ ...screen.viewport, width: screen.viewport.height,
                             height: screen.viewport.width,
                             isLandscape: screen.viewport.width < screen.viewport.height });
    await playOpensSelect(page, touch, "after a rotation");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test("a notched phone: the backgrounds paint under the safe areas, every control stays inside",
     async () => {
  const viewport = SCREENS[0].viewport;
  const page = await phonePage(env.browser, viewport);
  const session = await page.createCDPSession();
  const insets = { top: 47, right: 0, bottom: 34, left: 0 };
  await session.send("Emulation.setSafeAreaInsetsOverride", { insets });
  await openGame(page, env.server.url);
  for (const scene of ["Start", "Select"]) {
    await settled(page);
    const painted = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const context = canvas.getContext("2d");
      const controls = [...document.querySelectorAll("#scene button")].map((b) => b.dataset.path);
      return {
        width: canvas.width, height: canvas.height,
        top: [...context.getImageData(canvas.width / 2, 0, 1, 1).data].slice(0, 3),
        bottom: [...context.getImageData(canvas.width / 2, canvas.height - 1, 1, 1).data]
                  .slice(0, 3),
        places: controls.map((p) => [p, window.tovi.painted.places[p]]),
      };
    });
    const ratio = viewport.deviceScaleFactor;
    assert.equal(painted.height, viewport.height * ratio, `${scene}: the canvas fills the screen`);
    // Under the notch: Start's background, Select's header bar; under the home indicator: the
    // background.
    assert.ok(near(painted.top, scene === "Start" ? NIGHT : [0x14, 0x21, 0x3d], 2),
              `${scene}: the scene's colour under the notch`);
    assert.ok(near(painted.bottom, NIGHT, 2), `${scene}: the scene's colour at the foot`);
    assert.ok(painted.places.length > 3, `${scene}: its controls are listed`);
    for (const [p, [, y, , h]] of painted.places) {
      assert.ok(y >= insets.top * ratio, `${scene}: ${p} below the notch`);
      assert.ok(y + h <= painted.height - insets.bottom * ratio,
                `${scene}: ${p} above the home indicator`);
    }
    if (scene === "Start") {
      await tapPainted(page, "Play", true);
      await waitFor(page, "Categories/C_Level");
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
