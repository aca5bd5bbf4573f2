// One tab plays at a time (two pages of one browser context share the storage, as two tabs
// do): a second tab says that the game is open elsewhere and loads nothing, and starts by
// itself once the first closes. "Play here" takes the game over: the first tab lets its write
// that is still under way complete, takes no more input and lets go, and only then does the
// second load the save, with the first tab's progress in it. While the browser refuses to store
// the first tab's progress, the first tab keeps the game and the second says so.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  withBrowser, phonePage, openGame, state, tap, waitFor, storedFiles, decodeSave, holdStore,
  logged,
} from "./browser.mjs";

const SAVE = "Saves/SaveFile.txt";
const env = withBrowser();

// Who holds the game's lock and who waits for it, as the browser's lock manager says.
function locks(page) {
  return page.evaluate(async () => {
    const { held, pending } = await navigator.locks.query();
    const mine = (lock) => lock.name === "tovi-game";
    return { held: held.filter(mine).length, pending: pending.filter(mine).length };
  });
}

function elsewhereLine(page, part) {
  return page.waitForFunction((p) => {
    const box = document.getElementById("elsewhere");
    return !box.hidden && document.getElementById("elsewhere-line").textContent.includes(p);
  }, { timeout: 10000 }, part);
}

async function watchAd(page) {
  await tap(page, "Watch");
  await tap(page, "AdPopup/Box/OK");
}

test("a second tab says the game is open elsewhere, and plays once the first closes",
     async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const first = await phonePage(context);
    await openGame(first, env.server.url);
    const second = await phonePage(context);
    await second.goto(env.server.url, { waitUntil: "load" });
    await elsewhereLine(second, "Tovi Quiz is open in another tab.");
    assert.deepEqual(await locks(second), { held: 1, pending: 1 }, "the second tab waits");
    assert.equal(await second.evaluate(() => window.tovi.core), undefined,
                 "the second tab has no game running");
    assert.equal(await second.$eval("#game", (e) => e.inert), true);
    assert.equal(await second.$eval("#play-here", (e) => e.hidden), false);

    // The first tab plays on.
    await first.bringToFront();
    await tap(first, "Play");
    await waitFor(first, "Categories/C_Level");
    assert.equal((await state(first)).scene, "Select");

    await first.close();
    await second.bringToFront();
    await second.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
    assert.equal(await second.$eval("#elsewhere", (e) => e.hidden), true);
    assert.equal((await state(second)).scene, "Start");
    assert.deepEqual(await locks(second), { held: 1, pending: 0 });
    assert.deepEqual([...first.errors, ...second.errors], []);
  } finally {
    await context.close();
  }
});

test("a takeover waits for the first tab's write under way; the second tab loads it",
     async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const first = await phonePage(context);
    await openGame(first, `${env.server.url}?ads=scripted`);  // the ad pays at once
    await tap(first, "Shop");
    await waitFor(first, "Watch");

    // The reward's save is a real IndexedDB write that cannot complete yet.
    await first.waitForFunction(() => !window.tovi.core.writing);
    const before = await storedFiles(first);
    await holdStore(first);
    first.gameLog.length = 0;
    await watchAd(first);
    await first.waitForFunction(() => window.tovi.core.writing === true);
    assert.ok(!first.gameLog.includes("저장"), "no save is told before it is stored");

    const second = await phonePage(context);
    await second.goto(`${env.server.url}?ads=scripted`, { waitUntil: "load" });
    await elsewhereLine(second, "open in another tab");
    await second.click("#play-here");
    await elsewhereLine(second, "Waiting for the other tab");
    await first.waitForFunction(() => window.tovi.tab.handing === true);

    // The first tab has the request and still holds the game while its write waits.
    assert.deepEqual(await locks(second), { held: 1, pending: 1 });
    assert.equal(await second.evaluate(() => window.tovi.core), undefined,
                 "the second tab loads nothing before the first let go");
    assert.deepEqual(await first.evaluate(() => window.toviHold.files()), before,
                     "the reward is not stored yet");
    assert.equal(await first.evaluate(() => window.toviHold.release()), "complete");

    await second.bringToFront();
    await second.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
    await logged(first, "저장");  // the first tab's save completed and was told
    assert.equal((await state(second)).meso, 2000, "the second tab plays on from the reward");
    assert.equal(decodeSave((await storedFiles(second))[SAVE]).meso, 2000);
    await elsewhereLine(first, "Tovi Quiz is now open in another tab.");
    assert.equal(await first.$eval("#game", (e) => e.inert), true);
    assert.notEqual(await first.evaluate(() => window.tovi.sound.state), "running",
                    "the first tab is silent");

    // The first tab takes no more input: a move sent to its core waits for ever, while the
    // second tab buys a hint item and stores it.
    await first.evaluate(() => {
      window.moved = "waiting";
      window.tovi.core.command({ cmd: "press", path: "Watch" })
        .then(() => window.tovi.core.command({ cmd: "press", path: "AdPopup/Box/OK" }))
        .then(() => { window.moved = "ran"; });
    });
    await tap(second, "Shop");
    await tap(second, "Buy");
    await tap(second, "BuyPopup/Box/OK");
    await second.waitForFunction(() => window.tovi.core.command({ cmd: "state" })
      .then((reply) => reply.hint === 1 && !window.tovi.core.writing));
    const stored = decodeSave((await storedFiles(second))[SAVE]);
    assert.equal(stored.hint, 1, "the second tab's purchase is stored");
    assert.equal(stored.meso, (await state(second)).meso);
    assert.equal(await first.evaluate(() => window.moved), "waiting");
    assert.equal(await first.evaluate(() => JSON.parse(window.tovi.core.commandCall(
      '{"cmd": "state"}')).meso), 2000, "the first tab's game did not move");
    assert.deepEqual([...first.errors, ...second.errors], []);
  } finally {
    await context.close();
  }
});

test("a tab whose progress the browser refuses to store keeps the game until it is stored",
     async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const first = await phonePage(context);
    const cdp = await first.createCDPSession();
    const origin = new URL(env.server.url).origin;
    await openGame(first, `${env.server.url}?ads=scripted`);
    await tap(first, "Shop");
    await waitFor(first, "Watch");
    await first.waitForFunction(() => !window.tovi.core.writing);
    // The reward's save is the game's first: a quota of one byte refuses it.
    await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
    await watchAd(first);
    await logged(first, (line) => line.startsWith("save failed: "));

    const second = await phonePage(context);
    await second.goto(`${env.server.url}?ads=scripted`, { waitUntil: "load" });
    await elsewhereLine(second, "open in another tab");
    await second.click("#play-here");
    await elsewhereLine(second, "could not save your progress yet, so it keeps the game");
    assert.deepEqual(await locks(second), { held: 1, pending: 1 }, "the second tab waits on");
    assert.equal(await second.evaluate(() => window.tovi.core), undefined);
    assert.equal((await state(first)).meso, 2000, "the first tab plays on with its progress");
    assert.equal(await first.$eval("#game", (e) => e.inert), false);

    // Once the browser stores it, the first tab lets go when asked again.
    await cdp.send("Storage.overrideQuotaForOrigin", { origin });
    await first.bringToFront();
    await tap(first, "Back");
    await first.waitForFunction(() => !window.tovi.core.storeFailed && !window.tovi.core.writing);
    await second.bringToFront();
    await second.click("#play-here");
    await second.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
    assert.equal((await state(second)).meso, 2000);
    assert.equal(decodeSave((await storedFiles(second))[SAVE]).meso, 2000);
    assert.deepEqual([...first.errors, ...second.errors], []);
  } finally {
    await context.close();
  }
});
