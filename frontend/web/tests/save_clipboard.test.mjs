// "Copy save" and "Paste save" in the settings: the clipboard carries the save file's text, the
// desktop's bytes. A pasted text that is not a save is refused with a line that says so, and
// the stored progress stays; a save from the table (save_states.json, the desktop's encoder's
// texts) replaces the progress, and copying it gives the same text back.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { withBrowser, phonePage, openGame, state, tapCanvas, storedFiles } from "./browser.mjs";

const table = JSON.parse(fs.readFileSync(new URL("save_states.json", import.meta.url), "utf8"));
const SAVE = "Saves/SaveFile.txt";

const env = withBrowser();

async function openSettings(page) {
  await tapCanvas(page, "Settings");
  await page.waitForSelector("#savebar:not([hidden])");
}

function clipboard(page, text) {
  return page.evaluate((t) => navigator.clipboard.writeText(t), text);
}

function saveLine(page, part) {
  return page.waitForFunction((p) => document.getElementById("saveline").textContent.includes(p),
                              { timeout: 5000 }, part);
}

test("a save moves through the clipboard; a text that is not one is refused", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    await context.overridePermissions(env.server.url, ["clipboard-read", "clipboard-write",
                                                   "clipboard-sanitized-write"]);
    const page = await phonePage(context);
    await openGame(page, env.server.url);
    const before = await storedFiles(page);

    await openSettings(page);
    for (const [text, why] of [["not a save at all", "not a Tovi Quiz save"],
                               ["aGVsbG8=", "not a Tovi Quiz save"], ["", "not a Tovi"]]) {
      await page.$eval("#saveline", (e) => { e.textContent = ""; });
      await clipboard(page, text);
      await page.click("#paste-save");
      await saveLine(page, why);
      assert.deepEqual(await storedFiles(page), before, `nothing changed for ${text}`);
    }

    const row = table.states[table.states.length - 1];
    await clipboard(page, `${row.file}\n`);
    await page.click("#paste-save");
    await page.waitForNavigation({ waitUntil: "load" });
    await page.waitForFunction(() => window.tovi?.ready === true);
    assert.equal((await storedFiles(page))[SAVE], row.file, "the desktop's bytes are stored");
    const loaded = await state(page);
    assert.equal(loaded.meso, row.state.meso);
    assert.equal(loaded.counters.count, row.state.count);

    await clipboard(page, "");
    await openSettings(page);
    await page.click("#copy-save");
    await saveLine(page, "copied");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), row.file);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
