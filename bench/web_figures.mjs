// The browser's figures for bench/run: the game in Debian's chromium (headless, software
// rendering, a phone emulated as in the browser tests) against our server on the built site,
// beside its floor: a plain canvas page (no module, no core) that paints the very steps the
// game painted first, from a script in the page itself. Game and floor run in turn, each on a
// fresh profile. Prints one line of NAME=VALUE pairs:
//   first_paint_ms      navigation to the first paint of the game on the canvas (median)
//   floor_paint_ms      navigation to the floor's paint of the same screen (median)
//   fcp_ms              navigation to the browser's first contentful paint (median)
//   wasm_kib, js_kib, page_kib, font_kib
//                       what went over the network to the page on the first visit before the
//                       first tap, by kind, as the server sent it (compressed where the build
//                       made brotli copies; the pack is inside the wasm); the fonts are the slices
//                       the start screen needed (fonts/fonts.css), WOFF2 compressed
//   visit_kib           everything the server sent on that visit up to then, the service
//                       worker's fetches included (bodies, from the server's own log)
//   refetched           files the server sent whole twice on that visit (the worker fetching
//                       again what the page had)
//   idle_cpu_pct        CPU of the browser's processes, all together, over IDLE seconds of the
//                       start screen after it has settled, in % of one core
//   page_task_pct       of that, the page's own main thread (CDP's TaskDuration), in %
//   idle_frames         frames the page ran in that time
// Usage: node bench/web_figures.mjs SITE NODE_MODULES [RUNS] [IDLE_SECONDS]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";

const [site, modules, runsText = "5", idleText = "10"] = process.argv.slice(2);
process.env.TOVI_SITE = path.resolve(site);
process.env.TOVI_NODE_MODULES = path.resolve(modules);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tovi-web-figures-"));
const serverLog = path.join(work, "served.log");
process.env.TOVI_SERVE_LOG = serverLog;
const { serve, launch, phonePage, openGame } = await import("../frontend/web/tests/browser.mjs");
const runs = Number(runsText), idleSeconds = Number(idleText);

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const kind = (url) => {
  const file = new URL(url).pathname;
  if (file.endsWith(".wasm")) return "wasm";
  if (file.endsWith(".woff2")) return "font";
  if (file.endsWith(".js") || file.endsWith(".mjs")) return "js";
  return "page";
};

// CPU seconds (user + system) of a process and all its descendants.
const ticks = Number(execFileSync("getconf", ["CLK_TCK"]).toString());
function treeCpu(root) {
  let total = 0;
  const pending = [root];
  while (pending.length) {
    const pid = pending.pop();
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      total += (Number(fields[11]) + Number(fields[12])) / ticks;
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        const children = fs.readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").trim();
        if (children) pending.push(...children.split(" ").map(Number));
      }
    } catch {
      // gone in between
    }
  }
  return total;
}

// The floor: the game's first painted frame (its steps, in device pixels) painted by a plain
// script on a plain canvas of the same size, and timed as the game times its own first paint.
function writeFloor(directory, painted) {
  fs.mkdirSync(directory, { recursive: true });
  const paintScript = `
const list = ${JSON.stringify({ width: painted.width, height: painted.height,
                                backdrop: painted.backdrop, steps: painted.steps })};
const canvas = document.getElementById("canvas");
canvas.width = list.width;
canvas.height = list.height;
const ctx = canvas.getContext("2d", { alpha: false });
const css = (c) => "rgba(" + (c >>> 24) + "," + ((c >>> 16) & 255) + "," + ((c >>> 8) & 255) +
                   "," + ((c & 255) / 255) + ")";
ctx.fillStyle = css(list.backdrop >>> 0);
ctx.fillRect(0, 0, list.width, list.height);
const runs = (items, left, top) => {
  for (const run of items) {
    ctx.font = (run.b ? "bold " : "") + run.s + "px sans-serif";
    ctx.fillStyle = css(run.c >>> 0);
    ctx.fillText(run.t, left + run.x, top + run.y + Math.ceil(run.s * 0.8));
  }
};
for (const step of list.steps) {
  const [x, y, w, h] = step.r || [0, 0, 0, 0];
  if (step.k === "fill") {
    ctx.fillStyle = css(step.c >>> 0);
    ctx.beginPath();
    ctx.roundRect(x, y, w, h, step.rad || 0);
    ctx.fill();
  } else if (step.k === "text") runs(step.runs, x, y);
  else if (step.k === "line") runs([{ t: step.t, x: 0, y: 0, s: step.s, b: false, c: step.c }], x, y);
  else if (step.k === "clip") { ctx.save(); ctx.beginPath(); ctx.rect(x, y, w, h); ctx.clip(); }
  else if (step.k === "unclip") ctx.restore();
}
window.floorPaint = performance.now();
`;
  fs.writeFileSync(path.join(directory, "index.html"), `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<title>floor</title>
<style>html, body { margin: 0; height: 100%; background: #000; }
canvas { display: block; width: 100vw; height: 100vh; }</style></head>
<body><canvas id="canvas"></canvas><script>${paintScript}</script></body></html>
`);
}

// What the server sent since `from` (a length of its log): bodies in bytes, files sent whole
// more than once.
function served(from) {
  const lines = fs.existsSync(serverLog)
    ? fs.readFileSync(serverLog, "utf8").slice(from).split("\n").filter(Boolean) : [];
  let bytes = 0;
  const whole = new Map();
  for (const line of lines) {
    const [status, size, url] = line.split(" ");
    bytes += Number(size);
    if (status === "200") whole.set(url, (whole.get(url) ?? 0) + 1);
  }
  return { bytes, refetched: [...whole.values()].filter((n) => n > 1).length };
}
const logLength = () => (fs.existsSync(serverLog) ? fs.statSync(serverLog).size : 0);

const server = await serve();
const floorSite = path.join(work, "floor");
let floorServer = null;
const firstPaints = [], floorPaints = [], fcps = [];
const sent = { wasm: 0, js: 0, page: 0, font: 0 };
let visit = { bytes: 0, refetched: 0 };
let idle = 0, pageTask = 0, idleFrames = 0;
try {
  for (let run = 0; run < runs; run++) {
    const browser = await launch();  // a fresh profile: nothing cached
    try {
      const page = await phonePage(browser);
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      const urls = new Map();
      cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
      const bytes = { wasm: 0, js: 0, page: 0, font: 0 };
      cdp.on("Network.loadingFinished", (e) => {
        const url = urls.get(e.requestId);
        if (!url || !url.startsWith(server.url)) return;
        bytes[kind(url)] += e.encodedDataLength;
      });
      const logFrom = logLength();
      await openGame(page, server.url);
      await page.waitForFunction(() => window.tovi.firstPaint !== undefined);
      const times = await page.evaluate(() => ({
        first: window.tovi.firstPaint,
        fcp: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN,
      }));
      firstPaints.push(times.first);
      fcps.push(times.fcp);
      if (run === 0) {
        // The visit up to the first tap: the page's files, and the worker's once it runs.
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        Object.assign(sent, bytes);
        visit = served(logFrom);
        writeFloor(floorSite, await page.evaluate(() => window.tovi.painted));
        floorServer = await serve(floorSite);
        // The start screen, settled: a second for start-up, then the still screen.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        const frames = await page.evaluate(() => window.tovi.frames);
        await cdp.send("Performance.enable");
        const task = async () => (await cdp.send("Performance.getMetrics")).metrics
          .find((m) => m.name === "TaskDuration").value;
        const before = treeCpu(browser.process().pid);
        const taskBefore = await task();
        await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
        idle = (treeCpu(browser.process().pid) - before) / idleSeconds * 100;
        pageTask = ((await task()) - taskBefore) / idleSeconds * 100;
        idleFrames = (await page.evaluate(() => window.tovi.frames)) - frames;
      }
    } finally {
      await browser.close();
    }
    // The floor in turn with the game, on a fresh profile too.
    const floorBrowser = await launch();
    try {
      const page = await phonePage(floorBrowser);
      await page.goto(floorServer.url, { waitUntil: "load" });
      await page.waitForFunction(() => window.floorPaint !== undefined);
      floorPaints.push(await page.evaluate(() => window.floorPaint));
    } finally {
      await floorBrowser.close();
    }
  }
} finally {
  await server.stop();
  await floorServer?.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

const kib = (n) => (n / 1024).toFixed(1);
console.log([
  `first_paint_ms=${median(firstPaints).toFixed(1)}`,
  `floor_paint_ms=${median(floorPaints).toFixed(1)}`, `fcp_ms=${median(fcps).toFixed(1)}`,
  `wasm_kib=${kib(sent.wasm)}`, `js_kib=${kib(sent.js)}`, `page_kib=${kib(sent.page)}`,
  `font_kib=${kib(sent.font)}`, `visit_kib=${kib(visit.bytes)}`, `refetched=${visit.refetched}`,
  `idle_cpu_pct=${idle.toFixed(3)}`, `page_task_pct=${pageTask.toFixed(3)}`,
  `idle_frames=${idleFrames}`,
].join(" "));
