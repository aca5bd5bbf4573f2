// What a first visit costs the network: the server sends the build's brotli or gzip copy by
// the browser's Accept-Encoding (and the file itself to a browser that takes neither), tags each
// version so that a copy the browser holds is only confirmed; the page fetches the core and the
// modules at once, the service worker fetches none of them whole again, and the sounds come
// only when first played.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

// The server's own log of what it sent ("STATUS BYTES PATH" lines), for the visit below.
const logFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "tovi-served-")), "served.log");
process.env.TOVI_SERVE_LOG = logFile;
const { withBrowser, phonePage, openGame, tap } = await import("./browser.mjs");

const env = withBrowser();

function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

const CORE = fs.readFileSync(path.join(process.env.TOVI_SITE, "tovi-core.wasm"));
const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };

test("the core is sent in the best encoding the browser takes, and as it is otherwise", async () => {
  const cases = [
    { name: "brotli first", accept: "gzip, deflate, br", encoding: "br" },
    { name: "gzip only", accept: "gzip", encoding: "gzip" },
    { name: "brotli refused", accept: "br;q=0, gzip", encoding: "gzip" },
    { name: "none asked", accept: undefined, encoding: "none" },
    { name: "an encoding the build does not make", accept: "deflate", encoding: "none" },
  ];
  for (const c of cases) {
    const reply = await get(`${env.server.url}tovi-core.wasm`,
                            c.accept ? { "Accept-Encoding": c.accept } : {});
    assert.equal(reply.status, 200, c.name);
    assert.equal(reply.headers["content-encoding"] ?? "none", c.encoding, c.name);
    assert.equal(reply.headers["content-type"], "application/wasm", c.name);
    assert.match(reply.headers.vary ?? "", /Accept-Encoding/, c.name);
    assert.equal(Number(reply.headers["content-length"]), reply.body.length, c.name);
    assert.ok(decoders[c.encoding](reply.body).equals(CORE), `${c.name}: the core's own bytes`);
    if (c.encoding !== "none") assert.ok(reply.body.length < CORE.length / 3, c.name);
    // The same version asked for again is only confirmed.
    const again = await get(`${env.server.url}tovi-core.wasm`, {
      ...(c.accept ? { "Accept-Encoding": c.accept } : {}), "If-None-Match": reply.headers.etag,
    });
    assert.equal(again.status, 304, `${c.name}: not modified`);
    assert.equal(again.body.length, 0, c.name);
  }
});

test("a first visit fetches each file once, at once, and the sounds only when played", async () => {
  fs.writeFileSync(logFile, "");
  const page = await phonePage(env.browser);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  const started = new Map();
  const finished = new Map();
  const encodings = new Map();
  const names = new Map();
  cdp.on("Network.requestWillBeSent", (e) => {
    names.set(e.requestId, new URL(e.request.url).pathname);
    started.set(new URL(e.request.url).pathname, e.timestamp);
  });
  cdp.on("Network.responseReceived", (e) => encodings.set(new URL(e.response.url).pathname,
                                                           e.response.headers["Content-Encoding"] ??
                                                           e.response.headers["content-encoding"]));
  cdp.on("Network.loadingFinished", (e) => finished.set(names.get(e.requestId), e.timestamp));
  await openGame(page, env.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

  assert.equal(encodings.get("/tovi-core.wasm"), "br", "the core comes compressed");
  // Every module is asked for together, not one import after another: each before the module
  // that imports it has even arrived. The core is asked for by core.js when it runs, once the
  // modules are there, and not from the page's head: Lighthouse would count its download in
  // the page's first paint.
  for (const [file, importer] of [["/src/painter.js", "/src/main.js"],
                                  ["/tovi-core.js", "/src/core.js"]])
    assert.ok(started.get(file) <= finished.get(importer),
              `${file} asked for before ${importer} arrived`);
  assert.ok(started.get("/tovi-core.wasm") >= finished.get("/src/core.js"),
            "the core asked for by core.js when it runs");

  const sent = fs.readFileSync(logFile, "utf8").trim().split("\n").map((line) => {
    const [status, , url] = line.split(" ");
    return { status, file: new URL(url, "http://x").pathname };
  });
  const whole = new Map();
  for (const { status, file } of sent)
    if (status === "200") whole.set(file, (whole.get(file) ?? 0) + 1);
  for (const [file, times] of whole) assert.equal(times, 1, `${file} sent whole ${times} times`);
  assert.ok(whole.has("/tovi-core.wasm"));
  assert.ok(![...whole.keys()].some((file) => file.startsWith("/sounds/")),
            "no sound before it plays");

  // The first tap starts the sound, and the music is fetched then.
  await tap(page, "Play");
  await page.waitForFunction(() => window.tovi.sound.musicClip === "sounds/theme.wav");
  const later = fs.readFileSync(logFile, "utf8");
  assert.match(later, /^200 \d+ \/sounds\/theme\.wav$/m);
  assert.deepEqual(page.errors, []);
  await page.close();
});
