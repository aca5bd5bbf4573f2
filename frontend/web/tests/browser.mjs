// What every browser test needs: the page served on a free loopback port by our own server,
// Debian's chromium started headless on a fresh profile and driven by puppeteer-core, a page
// that emulates a phone (390 x 844 CSS pixels, pixel ratio 3, touch), and a record of every
// console error and uncaught exception the page has had.
// Environment: TOVI_SITE (the built site), TOVI_NODE_MODULES (where npm ci put
// puppeteer-core), CHROMIUM (default /usr/bin/chromium).
import { spawn } from "node:child_process";
import { before, after } from "node:test";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(process.env.TOVI_NODE_MODULES ?? "", "x.js"));
const puppeteer = require("puppeteer-core");

export const PHONE = {
  width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: false,
};

// Starts serve.mjs on a free port; resolves to { url, stop() }.
export function serve(site = process.env.TOVI_SITE) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(here, "..", "serve.mjs"), site, "0"],
                         { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`serve.mjs ended with ${code}`)));
    server.stdout.setEncoding("utf8");
    server.stdout.once("data", (text) => {
      const url = /http:\/\/\S+/.exec(text)?.[0];
      if (!url) return reject(new Error(`serve.mjs said: ${text}`));
      resolve({
        url,
        stop: () => new Promise((done) => {
          server.removeAllListeners("exit");
          server.once("exit", () => done());
          server.kill();
        }),
      });
    });
  });
}

// Chromium on a profile of its own, which goes when the browser closes.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tovi-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args,
    ignoreDefaultArgs: ["--enable-automation"],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A phone-shaped page that keeps its console errors, uncaught exceptions and log lines.
// The server and the browser a test file shares, started before its first test and stopped
// after its last: `env.server` and `env.browser` (a test may stop the server itself and set
// `env.server` to null).
export function withBrowser() {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await serve();
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.stop();
  });
  return env;
}

// `viewport` is the phone's unless a test gives another screen.
export async function phonePage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.emulate({
    viewport,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/156.0.0.0 Mobile Safari/537.36",
  });
  page.errors = [];
  page.gameLog = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.errors.push(`console: ${message.text()}`);
    const line = /^tovi: (.*)$/s.exec(message.text());
    if (line && message.type() === "log") page.gameLog.push(line[1]);
  });
  page.on("pageerror", (error) => page.errors.push(`exception: ${error.message}`));
  page.on("requestfailed", (request) =>
    page.errors.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  return page;
}

// Opens the game and waits until it has started.
export async function openGame(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.tovi?.ready === true, { timeout: 20000 });
}

// The core's state reply, as `tovi drive` gives it.
export function state(page) {
  return page.evaluate(() => window.tovi.core.command({ cmd: "state" }));
}

// Waits until every control in sight has been there for the settle time (canvas/settle.h): a
// tap or a key before that counts on nothing that has just appeared.
export function settled(page) {
  return page.waitForFunction(() => {
    const painted = window.tovi.painted;
    return painted && performance.now() >= painted.settledAt;
  }, { timeout: 10000 });
}

// Taps the scene's button at `path` (as a finger would), once it has settled in sight.
export async function tap(page, scenePath) {
  const button = await page.waitForSelector(`#scene button[data-path="${scenePath}"]`);
  await settled(page);
  await button.tap();
}

// Waits until the listed scene has an element for `path` (and, when given, that text).
export function waitFor(page, scenePath, text) {
  return page.waitForFunction(
    (p, t) => {
      const element = document.querySelector(`#scene [data-path="${p}"]`);
      return element && (t === undefined || element.textContent === t || element.value === t);
    },
    { timeout: 10000 }, scenePath, text);
}

// From Start to level 1 of the first category, its answer field tapped (the phone's keyboard
// up); returns the field.
export async function openFirstLevel(page) {
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  await tap(page, "Categories/C_Level");
  await waitFor(page, "Tiles/T1/Open");
  await tap(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");
  const input = await page.$('#scene input[data-path="Levels/L1/Input"]');
  await input.tap();
  return input;
}

// The files IndexedDB keeps for the game, as { path: text }.
export function storedFiles(page) {
  return page.evaluate(async () => {
    const { SaveStore } = await import("./src/save_store.js");
    const store = await SaveStore.open();
    const files = {};
    for (const [name, bytes] of await store.all()) files[name] = new TextDecoder().decode(bytes);
    store.database.close();
    return files;
  });
}

// The middle of the object at `path` on the canvas, in CSS pixels of the page, where the core
// painted it (its place in the paint list), once the game takes input (what a scene shows
// takes none before it has started; a finger there would find nothing).
export async function canvasPoint(page, scenePath) {
  await waitFor(page, scenePath);
  await page.waitForFunction(
    () => window.tovi.core.paint(window.tovi.painter.measure, true).inputOpen, { timeout: 10000 });
  await settled(page);
  return page.evaluate((p) => {
    const paint = window.tovi.core.paint(window.tovi.painter.measure, true);
    const rect = paint.places[p];
    if (!rect) throw new Error(`${p} is not painted`);
    const box = document.getElementById("canvas").getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { x: box.left + (rect[0] + rect[2] / 2) / ratio,
             y: box.top + (rect[1] + rect[3] / 2) / ratio };
  }, scenePath);
}

// Taps the canvas where the object at `path` is drawn, as a finger would.
export async function tapCanvas(page, scenePath) {
  const { x, y } = await canvasPoint(page, scenePath);
  await page.touchscreen.tap(x, y);
}

// How many of the canvas's pixels within the rectangle of `path` differ from `before` (an
// ImageData of the whole canvas kept by the page as window[before]).
export function changedPixels(page, scenePath, before) {
  return page.evaluate((p, name) => {
    const paint = window.tovi.core.paint(window.tovi.painter.measure, true);
    const [x, y, w, h] = paint.places[p].map(Math.round);
    const now = document.getElementById("canvas").getContext("2d").getImageData(x, y, w, h).data;
    const old = window[name];
    let changed = 0;
    for (let row = 0; row < h; row++)
      for (let col = 0; col < w; col++) {
        const a = (row * w + col) * 4, b = ((y + row) * old.width + x + col) * 4;
        if (now[a] !== old.data[b] || now[a + 1] !== old.data[b + 1] ||
            now[a + 2] !== old.data[b + 2])
          changed++;
      }
    return changed;
  }, scenePath, before);
}

// Keeps the canvas's pixels now as window[name], for changedPixels.
export function keepCanvas(page, name) {
  return page.evaluate((n) => {
    const canvas = document.getElementById("canvas");
    window[n] = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
  }, name);
}

// The record a save file's text holds (Base64 of compact JSON).
export function decodeSave(text) {
  return JSON.parse(Buffer.from(text, "base64").toString("utf8"));
}

// Holds the game's IndexedDB store from a connection of its own, in `page`: a readwrite
// transaction kept alive by one request after another, so that the game's next write is a
// real write that waits and has not completed. Resolves once the hold is in place; in the
// page, `window.toviHold.files()` reads the store from inside the hold ({ path: text }), and
// `window.toviHold.release()` lets the transaction end and resolves when it has.
export function holdStore(page) {
  return page.evaluate(() => new Promise((held, failed) => {
    const open = indexedDB.open("tovi", 1);
    open.onerror = () => failed(open.error);
    open.onsuccess = () => {
      const database = open.result;
      const transaction = database.transaction("files", "readwrite");
      const store = transaction.objectStore("files");
      const ended = new Promise((resolve) => {
        transaction.oncomplete = () => resolve("complete");
        transaction.onabort = () => resolve("aborted");
      }).finally(() => database.close());
      const reads = [];
      let holding = true;
      const spin = () => {
        if (!holding) return;
        for (const resolve of reads.splice(0)) {
          const keys = store.getAllKeys();
          const values = store.getAll();
          values.onsuccess = () => resolve(Object.fromEntries(keys.result.map(
            (key, i) => [key, new TextDecoder().decode(values.result[i])])));
        }
        store.get("").onsuccess = spin;
      };
      window.toviHold = {
        files: () => new Promise((resolve) => reads.push(resolve)),
        release: () => {
          holding = false;
          return ended;
        },
      };
      store.get("").onsuccess = () => {
        held();
        spin();
      };
    };
  }));
}

// Resolves once the game in `page` has logged `line` (at once if it has); `line` may also be a
// test of each line.
export function logged(page, line) {
  const matches = typeof line === "function" ? line : (text) => text === line;
  if (page.gameLog.some(matches)) return Promise.resolve();
  return new Promise((resolve) => {
    const seen = () => {
      if (!page.gameLog.some(matches)) return;
      page.off("console", seen);
      resolve();
    };
    page.on("console", seen);
  });
}
