// "Copy save" and "Paste save" in the settings: the clipboard carries the save file's text, the
// desktop's bytes. A pasted text that is not a save is refused with a line that says so, and
// the stored progress stays; a save from the table (save_states.json, the desktop's encoder's
// texts) replaces the progress, and copying it gives the same text back. Paste is stricter
// than a load: a text longer than a save file can be, a record without every key of the save
// file, or with a value no game reaches, is refused with the reason, and the game plays on.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import {
  withBrowser, phonePage, openGame, state, tap, tapCanvas, waitFor, storedFiles, decodeSave,
} from "./browser.mjs";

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

// A page of a browser context of its own that may use the clipboard.
async function clipboardPage() {
  const context = await env.browser.createBrowserContext();
  await context.overridePermissions(env.server.url, ["clipboard-read", "clipboard-write",
                                                 "clipboard-sanitized-write"]);
  return { context, page: await phonePage(context) };
}

test("a save moves through the clipboard; a text that is not one is refused", async () => {
  const { context, page } = await clipboardPage();
  try {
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
    // A good paste reloads the page: wait for it from before the click, which may end it at once.
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#paste-save")]);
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

// A save file's text for a record, as the game writes it (Base64 of compact JSON).
function saveOf(record) {
  return Buffer.from(JSON.stringify(record), "utf8").toString("base64");
}

const START = table.states[0].state;  // a new game: every key, each at its start value
const without = (key) => Object.fromEntries(Object.entries(START).filter(([k]) => k !== key));

// Each is refused before anything changes; `why` is what the player reads in the reason.
const REFUSED = [
  { name: "2 MiB of text", text: "A".repeat(2 * 1024 * 1024), why: "longer than the 65536 bytes" },
  { name: "a save followed by more than a save file holds",
    text: `${table.states[1].file}${" ".repeat(65536)}`, why: "longer than the 65536 bytes" },
  { name: "an empty record", text: saveOf({}), why: 'no "meso"' },
  { name: "the bare text {}", text: "{}", why: "not Base64" },
  { name: "a record without count09", text: saveOf(without("count09")), why: 'no "count09"' },
  { name: "a record without hint", text: saveOf(without("hint")), why: 'no "hint"' },
  { name: "a key no save has", text: saveOf({ ...START, count99: 1 }), why: '"count99" is no key' },
  { name: "a counter at 0", text: saveOf({ ...START, count34: 0 }), why: '"count34" is 0' },
  { name: "a counter below 0", text: saveOf({ ...START, count018: -4 }), why: '"count018" is -4' },
  { name: "hint items below 0", text: saveOf({ ...START, hint: -1 }), why: '"hint" is -1' },
  { name: "a value past 32 bits", text: saveOf({ ...START, meso: 2 ** 31 }),
    why: "not a 32-bit integer" },
];

test("Paste refuses, with the reason, what no game has saved; the game goes on", async () => {
  const { context, page } = await clipboardPage();
  try {
    await openGame(page, `${env.server.url}?ads=scripted`);  // the ad pays at once
    // Progress of this game's own, stored, which no refused paste may touch.
    await tap(page, "Shop");
    await tap(page, "Watch");
    await tap(page, "AdPopup/Box/OK");
    await page.waitForFunction(() => window.tovi.core.command({ cmd: "state" })
      .then((reply) => reply.meso === 2000 && !window.tovi.core.writing));
    await tap(page, "Back");
    await waitFor(page, "Settings");
    const before = await storedFiles(page);
    assert.equal(decodeSave(before[SAVE]).meso, 2000);
    const stateBefore = await state(page);

    await openSettings(page);
    for (const row of REFUSED) {
      await page.$eval("#saveline", (e) => { e.textContent = ""; });
      await clipboard(page, row.text);
      await page.click("#paste-save");
      await saveLine(page, "not a Tovi Quiz save");
      const line = await page.$eval("#saveline", (e) => e.textContent);
      assert.ok(line.includes(row.why), `${row.name}: the reason is shown: ${line}`);
      assert.deepEqual(await storedFiles(page), before, `${row.name}: nothing stored changed`);
      const now = await state(page);
      assert.equal(now.ok, true, `${row.name}: the core still answers`);
      assert.deepEqual([now.meso, now.hint, now.counters],
                       [stateBefore.meso, stateBefore.hint, stateBefore.counters],
                       `${row.name}: the state is as it was`);
    }
    // The game still takes input: the settings close and Play leads on.
    await tap(page, "SettingsPopup/Box/Close");
    await tap(page, "Play");
    await waitFor(page, "Categories/C_Level");
    assert.equal((await state(page)).scene, "Select");
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
