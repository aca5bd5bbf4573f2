// A save that the browser's storage refuses: the game plays on, says so to the player, never
// logs "저장" for it, and the next move stores the files after all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, tap, waitFor, storedFiles } from "./browser.mjs";

const env = withBrowser();

async function watchAd(page) {
  await tap(page, "Watch");
  await waitFor(page, "AdPopup/Box/OK");
  await tap(page, "AdPopup/Box/OK");
}

test("a refused write is told, not logged as saved, and written with the next move", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await tap(page, "Shop");
  await waitFor(page, "Watch");

  await page.evaluate(() => {
    const store = window.tovi.core.store;
    store.realWrite = store.write;
    store.write = () => Promise.reject(new Error("the quota is used up"));
  });
  await watchAd(page);
  await page.waitForFunction(() => window.tovi.core.storeFailed === true);
  await page.waitForFunction(() => document.getElementById("status").textContent !== "");
  assert.match(await page.$eval("#status", (e) => e.textContent), /could not be stored/);
  assert.equal((await state(page)).meso, 2000, "the game plays on with the reward");
  assert.ok(!page.gameLog.includes("저장"), `no "저장" for a refused write: ${page.gameLog}`);
  assert.ok(page.gameLog.some((line) => line.startsWith("save failed: ") &&
                                        line.includes("the quota is used up")), page.gameLog);
  assert.deepEqual(await storedFiles(page), {});

  // Storage works again: the next move stores what waited, and the warning goes.
  await page.evaluate(() => {
    const store = window.tovi.core.store;
    store.write = store.realWrite;
  });
  await tap(page, "Back");
  await page.waitForFunction(() => window.tovi.core.storeFailed === false);
  await page.waitForFunction(() => document.getElementById("status").textContent === "");
  assert.ok("Saves/SaveFile.txt" in (await storedFiles(page)));
  assert.deepEqual(page.errors, []);
});
