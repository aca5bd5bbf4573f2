// The save file in the browser holds the desktop's bytes: for each state of the table that
// the desktop's tests check too (save_states.json), the stored file loads as that state, and
// the save after a rewarded ad writes exactly the table's text, durable by the time the game
// logs "저장".
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { withBrowser, phonePage, openGame, state, tap, waitFor, storedFiles } from "./browser.mjs";

const table = JSON.parse(fs.readFileSync(new URL("save_states.json", import.meta.url), "utf8"));
const SAVE = "Saves/SaveFile.txt";

const env = withBrowser();

for (const row of table.states) {
  test(row.name, async () => {
    const context = await env.browser.createBrowserContext();  // storage of its own
    try {
      const page = await phonePage(context);
      await openGame(page, `${env.server.url}?ads=scripted`);  // the ad pays at once
      await page.evaluate(async (path, text) => {
        const { SaveStore } = await import("./src/save_store.js");
        const store = await SaveStore.open();
        await store.write([[path, new TextEncoder().encode(text)]]);
        store.database.close();
      }, SAVE, row.file);
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction(() => window.tovi?.ready === true);

      const loaded = await state(page);
      const { meso, hint, ...counters } = row.state;
      assert.equal(loaded.meso, meso);
      assert.equal(loaded.hint, hint);
      for (const [name, value] of Object.entries(counters))
        assert.equal(loaded.counters[name], value, name);

      await tap(page, "Shop");
      await waitFor(page, "Watch");
      page.gameLog.length = 0;
      await tap(page, "Watch");
      await waitFor(page, "AdPopup/Box/OK");
      await tap(page, "AdPopup/Box/OK");
      await page.waitForFunction(() => window.tovi.core.writing === false);
      await waitForLine(page, "저장");
      assert.equal((await storedFiles(page))[SAVE], row.afterAd);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}

// Waits until the game has logged `line` (the page passes log lines on as they come).
async function waitForLine(page, line) {
  for (let i = 0; i < 200 && !page.gameLog.includes(line); i++)
    await new Promise((resolve) => setTimeout(resolve, 25));
  assert.ok(page.gameLog.includes(line), `the game logged ${JSON.stringify(line)}`);
}
