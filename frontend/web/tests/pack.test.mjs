// A pack of one's own in the browser: a zip of levels.toml alone, dropped onto the page, is
// checked by the core and plays one level; its save lands in a store of its own and the
// built-in pack's stays as it was; the page offers the way back to the built-in pack; and a
// broken pack is refused with its error's place.
import { test } from "node:test";
import assert from "node:assert/strict";
import zlib from "node:zlib";
import { withBrowser, phonePage, openGame, state, tap, waitFor, storedFiles } from "./browser.mjs";

const env = withBrowser();

const LEVELS = `[pack]
name = "Birds"

[[category]]
prefix = "Level"
code = 1
title = "Birds"

[[category.level]]
question = "Which bird lays the largest egg?"
answers = ["Ostrich"]
`;

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

// A zip as archivers write it: each file deflated, in a folder of the pack's name.
function zip(files) {
  const locals = [], entries = [];
  let offset = 0;
  for (const [name, text] of Object.entries(files)) {
    const data = Buffer.from(text), packed = zlib.deflateRawSync(data), path = Buffer.from(name);
    const head = Buffer.alloc(30);
    head.writeUInt32LE(0x04034b50, 0);
    head.writeUInt16LE(20, 4);
    head.writeUInt16LE(8, 8);
    head.writeUInt32LE(crc32(data), 14);
    head.writeUInt32LE(packed.length, 18);
    head.writeUInt32LE(data.length, 22);
    head.writeUInt16LE(path.length, 26);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(20, 4);
    entry.writeUInt16LE(20, 6);
    entry.writeUInt16LE(8, 10);
    entry.writeUInt32LE(crc32(data), 16);
    entry.writeUInt32LE(packed.length, 20);
    entry.writeUInt32LE(data.length, 24);
    entry.writeUInt16LE(path.length, 28);
    entry.writeUInt32LE(offset, 42);
    locals.push(head, path, packed);
    entries.push(entry, path);
    offset += head.length + path.length + packed.length;
  }
  const directory = Buffer.concat(entries);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(files).length, 8);
  end.writeUInt16LE(Object.keys(files).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// Drops the zip onto the page as a file from the desktop would be, and waits for the game the
// page then opens on it.
async function drop(page, name, bytes) {
  const opened = page.waitForNavigation({ waitUntil: "load" });
  await page.evaluate((fileName, base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName, { type: "application/zip" }));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true,
                                                        cancelable: true }));
  }, name, bytes.toString("base64"));
  await opened;
}

function packFiles(page, database) {
  return page.evaluate(async (name) => {
    const { SaveStore } = await import("./src/save_store.js");
    const store = await SaveStore.open(name);
    const files = {};
    for (const [path, bytes] of await store.all()) files[path] = new TextDecoder().decode(bytes);
    store.database.close();
    return files;
  }, database);
}

test("a zip pack dropped onto the page plays a level, and its save keeps apart", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  const builtIn = await storedFiles(page);

  await drop(page, "birds.zip", zip({ "birds/levels.toml": LEVELS }));
  await page.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
  assert.equal((await state(page)).scene, "Start");
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  const select = await state(page);
  assert.deepEqual(select.objects.map((o) => o.path).filter((p) => p.startsWith("Categories/")),
                   ["Categories/C_Level"], "Select offers only the pack's category");
  await tap(page, "Categories/C_Level");
  await waitFor(page, "Tiles/T1/Open");
  await tap(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");
  assert.equal((await state(page)).objects.find((o) => o.path === "Levels/L1/Question").text,
               "Which bird lays the largest egg?");
  const input = await page.$('#scene input[data-path="Levels/L1/Input"]');
  await input.tap();
  await input.type("Ostrich");
  await page.keyboard.press("Enter");
  await waitFor(page, "Feedback", "That's the answer!");
  assert.equal((await state(page)).counters.count, 2);
  await page.waitForFunction(() => !window.tovi.core.writing);

  assert.ok("Saves/SaveFile.txt" in (await packFiles(page, "tovi-pack-birds")),
            "the pack's save is in its own store");
  assert.deepEqual(await storedFiles(page), builtIn, "the built-in pack's files are as they were");
  assert.ok(await page.$("#builtin-pack"), "the page offers the built-in pack");

  const back = page.waitForNavigation({ waitUntil: "load" });
  await page.evaluate(() => document.getElementById("builtin-pack").click());
  await back;
  await page.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  assert.equal((await state(page)).counters.count, 1, "the built-in game's progress is its own");
  assert.deepEqual(page.errors, []);
  await page.close();  // and with it the game, which one tab at a time plays
});

test("a broken pack is refused with its error's place", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await drop(page, "broken.zip", zip({ "levels.toml": LEVELS.replace(/answers = .*\n/, "") }));
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("refused"),
                             { timeout: 20000 });
  const said = await page.$eval("#status", (e) => e.textContent);
  assert.match(said, /levels\.toml:9:1: level 1 of "Birds" has no accepted answer/);
  assert.equal(await page.$eval("#builtin-pack", (e) => e.closest("[hidden]") === null), true,
               "the way back to the built-in pack is shown");
});
