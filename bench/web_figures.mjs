// The browser's figures for bench/run: the game in Debian's chromium (headless, software
// rendering, a phone emulated as in the browser tests) against our server on the built site.
// Prints one line of NAME=VALUE pairs:
//   first_paint_ms      navigation to the first paint of the game on the canvas (median)
//   fcp_ms              navigation to the browser's first contentful paint (median)
//   wasm_kib, js_kib, page_kib, font_kib
//                       what went over the network on the first visit, by kind (the pack is
//                       inside the wasm), as sent (serve.mjs does not compress); the fonts are
//                       the slices the start screen needed (fonts/fonts.css), WOFF2 compressed
//   wasm_gz_kib, js_gz_kib, page_gz_kib
//                       the same files gzip-compressed, as a real host sends them
//   idle_cpu_pct        CPU of the browser's processes, all together, over IDLE seconds of the
//                       start screen after it has settled, in % of one core
//   page_task_pct       of that, the page's own main thread (CDP's TaskDuration), in %
//   idle_frames         frames the page ran in that time
// Usage: node bench/web_figures.mjs SITE NODE_MODULES [RUNS] [IDLE_SECONDS]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";

const [site, modules, runsText = "5", idleText = "10"] = process.argv.slice(2);
process.env.TOVI_SITE = path.resolve(site);
process.env.TOVI_NODE_MODULES = path.resolve(modules);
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

const server = await serve();
const firstPaints = [], fcps = [];
const sent = { wasm: 0, js: 0, page: 0, font: 0 };
const files = { wasm: new Set(), js: new Set(), page: new Set() };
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
        const name = new URL(url).pathname.slice(1) || "index.html";
        if (kind(url) !== "font") files[kind(url)].add(name);
      });
      await openGame(page, server.url);
      await page.waitForFunction(() => window.tovi.firstPaint !== undefined);
      const times = await page.evaluate(() => ({
        first: window.tovi.firstPaint,
        fcp: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN,
      }));
      firstPaints.push(times.first);
      fcps.push(times.fcp);
      if (run === 0) {
        Object.assign(sent, bytes);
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
  }
} finally {
  await server.stop();
}

const kib = (n) => (n / 1024).toFixed(1);
const gz = (names) => [...names].reduce((sum, name) => {
  const file = path.join(site, name === "" ? "index.html" : name);
  return fs.existsSync(file) && fs.statSync(file).isFile()
    ? sum + zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : sum;
}, 0);
console.log([
  `first_paint_ms=${median(firstPaints).toFixed(1)}`, `fcp_ms=${median(fcps).toFixed(1)}`,
  `wasm_kib=${kib(sent.wasm)}`, `js_kib=${kib(sent.js)}`, `page_kib=${kib(sent.page)}`,
  `font_kib=${kib(sent.font)}`, `wasm_gz_kib=${kib(gz(files.wasm))}`,
  `js_gz_kib=${kib(gz(files.js))}`, `page_gz_kib=${kib(gz(files.page))}`,
  `idle_cpu_pct=${idle.toFixed(3)}`, `page_task_pct=${pageTask.toFixed(3)}`,
  `idle_frames=${idleFrames}`,
].join(" "));
