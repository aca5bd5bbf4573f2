// A level played on a phone through the page: the page loads without an error, the game
// starts, a wrong answer and then the right one, and the progress that survives a reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, tap, waitFor, storedFiles } from "./browser.mjs";

const env = withBrowser();

test("a level answered wrong, then right, and the progress after a reload", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  assert.equal((await state(page)).scene, "Start");
  assert.equal(await page.evaluate(() => window.tovi.sound.state), "none",
               "no sound before the first tap");

  await tap(page, "Play");
  assert.equal(await page.evaluate(() => window.tovi.sound.state), "running",
               "the first tap starts Web Audio");
  await waitFor(page, "Categories/C_Level");
  await tap(page, "Categories/C_Level");
  await waitFor(page, "Tiles/T1/Open");
  await tap(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");

  const input = await page.$('#scene input[data-path="Levels/L1/Input"]');
  assert.equal(await input.evaluate((e) => e.getAttribute("aria-label")), "Your answer");
  await input.tap();
  await input.type("Atlantis");
  await tap(page, "Levels/L1/Answer");
  await waitFor(page, "Feedback", "Think about it again!");
  assert.equal(await page.$eval("#announce", (e) => e.textContent), "Think about it again!",
               "the message is announced");
  assert.equal((await state(page)).meso, 1000);

  await input.click({ clickCount: 3 });
  await input.type("Paris");
  await page.keyboard.press("Enter");
  await waitFor(page, "Feedback", "That's the answer!");
  const cleared = await state(page);
  assert.equal(cleared.meso, 1050);
  assert.equal(cleared.counters.count, 2);
  await page.waitForFunction(() => !window.tovi.core.writing);
  assert.ok(page.gameLog.includes("저장"), `the clear was saved: ${page.gameLog}`);
  assert.ok("Saves/SaveFile.txt" in (await storedFiles(page)), "the save file is in IndexedDB");

  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.tovi?.ready === true);
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  await tap(page, "Categories/C_Level");
  await waitFor(page, "Tiles/T1/Solved");
  const reloaded = await state(page);
  assert.equal(reloaded.meso, 1050);
  assert.equal(reloaded.counters.count, 2);
  assert.deepEqual(page.errors, []);
  await page.close();  // the next test's tab plays then: one tab at a time
});

test("the level's controls and counters have names in the accessibility tree", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  await tap(page, "Categories/C_Level");
  // Level 1 was cleared by the test before, in the same storage: level 2 is the open one.
  await waitFor(page, "Tiles/T2/Open");
  await tap(page, "Tiles/T2/Open");
  await waitFor(page, "Levels/L2/RightUp/Ans");
  const { meso, hint } = await state(page);
  // The counters write their text in the level's first frames.
  await waitFor(page, "Levels/L2/Top/Coins", `${meso} Tovi Coins`);
  await waitFor(page, "Levels/L2/Top/Hints", `${hint} hint items`);
  // What the browser hands a screen reader, not only what the page's elements hold.
  const tree = await page.accessibility.snapshot();
  const nodes = [];
  const walk = (node) => {
    nodes.push(node);
    for (const child of node.children ?? []) walk(child);
  };
  walk(tree);
  const names = nodes.map((node) => `${node.role}: ${node.name}`);
  assert.ok(names.includes("button: ? Hint"), `"?" has a name: ${names.join(" | ")}`);
  for (const heard of [`${meso} Tovi Coins`, `${hint} hint items`])
    assert.ok(nodes.some((node) => node.name === heard), `the header reads "${heard}": ${names}`);
  for (const node of nodes)
    if (node.role === "button") assert.notEqual(node.name.trim(), "", "every button has a name");
  assert.deepEqual(page.errors, []);
  await page.close();
});
