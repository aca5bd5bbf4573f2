// The browser's storage failing for real under the game's save: the IndexedDB transaction of
// the save aborts (aborted by a script, refused for the quota, or its database deleted while
// the write waits). The game plays on, says so to the player, never logs "저장" for it, and the
// store keeps what it held; once storage works again the next move stores the files. A write
// that has not completed is not told either, and is told once it has.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  withBrowser, phonePage, openGame, state, tap, waitFor, storedFiles, decodeSave, holdStore,
  logged,
} from "./browser.mjs";

const SAVE = "Saves/SaveFile.txt";
const env = withBrowser();

async function watchAd(page) {
  await tap(page, "Watch");
  await tap(page, "AdPopup/Box/OK");
}

const origin = () => new URL(env.server.url).origin;

// Each fault: `start` makes the next write of the game's save fail, or `during` once that write
// is under way (held behind another transaction with `hold`); `end` lets storage work again.
const FAULTS = [
  {
    name: "the transaction aborted as the save is put",
    start: (page) => page.evaluate(() => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function putThenAbort(...args) {
        const request = window.realPut.apply(this, args);
        this.transaction.abort();
        return request;
      };
    }),
    end: (page) => page.evaluate(() => {
      IDBObjectStore.prototype.put = window.realPut;
    }),
  },
  {
    name: "the storage quota used up",
    start: (page, cdp) => cdp.send("Storage.overrideQuotaForOrigin",
                                   { origin: origin(), quotaSize: 1 }),
    end: (page, cdp) => cdp.send("Storage.overrideQuotaForOrigin", { origin: origin() }),
  },
  {
    name: "the database deleted while the write waits",
    // The write is under way (held behind another transaction) when the database goes.
    during: async (page, cdp) => {
      await page.waitForFunction(() => window.tovi.core.writing === true);
      await cdp.send("IndexedDB.deleteDatabase", { securityOrigin: origin(),
                                                  databaseName: "tovi" });
    },
    hold: true,
    // The next write opens the database anew and stores every file again by itself.
    heals: true,
  },
];

for (const fault of FAULTS) {
  test(`${fault.name}: told, not logged as saved, stored with the next move`, async () => {
    const context = await env.browser.createBrowserContext();  // storage of its own
    try {
      const page = await phonePage(context);
      const cdp = await page.createCDPSession();
      await openGame(page, `${env.server.url}?ads=scripted`);  // the ad pays at once
      await tap(page, "Shop");
      await waitFor(page, "Watch");
      await page.waitForFunction(() => !window.tovi.core.writing);
      // The reward's save is the game's first: a quota refuses a write that adds bytes.
      const before = await storedFiles(page);
      assert.equal(before[SAVE], undefined);
      const coins = (await state(page)).meso;

      await fault.start?.(page, cdp);
      if (fault.hold) await holdStore(page);
      page.gameLog.length = 0;
      await watchAd(page);
      await fault.during?.(page, cdp);
      await logged(page, (line) => line.startsWith("save failed: "));
      assert.ok(!page.gameLog.includes("저장"), `no "저장" for a failed write: ${page.gameLog}`);
      assert.equal((await state(page)).meso, coins + 1000, "the game plays on with the reward");
      if (!fault.heals) {
        assert.equal(await page.evaluate(() => window.tovi.core.storeFailed), true);
        assert.match(await page.$eval("#status", (e) => e.textContent), /could not be stored/);
        assert.deepEqual(await storedFiles(page), before, "the store holds what it held");
      }

      // Storage works again: the next move stores what waited, and the warning goes.
      await fault.end?.(page, cdp);
      await tap(page, "Back");
      await page.waitForFunction(() => window.tovi.core.storeFailed === false &&
                                       !window.tovi.core.writing);
      await page.waitForFunction(() => document.getElementById("status").textContent === "");
      assert.equal(decodeSave((await storedFiles(page))[SAVE]).meso, coins + 1000);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}

test("a write that has not completed is not told as a save until it completes", async () => {
  const context = await env.browser.createBrowserContext();
  try {
    const page = await phonePage(context);
    await openGame(page, `${env.server.url}?ads=scripted`);
    await tap(page, "Shop");
    await waitFor(page, "Watch");
    await page.waitForFunction(() => !window.tovi.core.writing);
    const before = await storedFiles(page);

    await holdStore(page);
    page.gameLog.length = 0;
    await watchAd(page);
    await page.waitForFunction(() => window.tovi.core.writing === true);
    assert.ok(!page.gameLog.includes("저장"), `no "저장" before the write completes`);
    assert.equal(await page.evaluate(() => window.tovi.core.storeFailed), false);
    assert.deepEqual(await page.evaluate(() => window.toviHold.files()), before,
                     "nothing of the reward is stored yet");

    assert.equal(await page.evaluate(() => window.toviHold.release()), "complete");
    await logged(page, "저장");  // the save is told once stored
    assert.equal(decodeSave((await storedFiles(page))[SAVE]).meso, 2000);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
