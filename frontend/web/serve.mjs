// A small static server for the built page (build/web/site): scripts/web and the browser tests
// run it. Serves files of one folder on the loopback address, with the types the page needs
// (application/wasm for the core, so that it compiles while it streams in), compressed as the
// build made them (FILE.br, FILE.gz beside FILE) when the browser accepts it, and with a tag
// of the file's version, so that a browser that holds a copy is told "not modified" instead of
// being sent it again (the service worker's first download finds the page's own copies so).
// Usage: node serve.mjs SITE_DIR [PORT]   (port 0 or none: any free one). Prints the address.
// With TOVI_SERVE_LOG set to a file, a line "STATUS BYTES PATH" is added to it for every answer
// (bench/web_figures.mjs counts what a visit costs with it, the service worker's fetches too).
import http from "node:http";
import fs from "node:fs/promises";
import fsSync from "node:fs";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
};

// The encodings the build writes beside a file, best first.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The encodings an Accept-Encoding header takes ("gzip, deflate, br", "br;q=0" refused).
function accepted(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";");
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// The file to send for `file`: its precompressed copy in the best encoding the browser takes,
// else the file itself.
async function variant(file, header) {
  const taken = accepted(header);
  for (const [encoding, suffix] of ENCODINGS) {
    if (!taken.has(encoding) && !taken.has("*")) continue;
    try {
      const stat = await fs.stat(file + suffix);
      if (stat.isFile()) return { path: file + suffix, stat, encoding };
    } catch {
      // not compressed by the build: the next, or the file itself
    }
  }
  return { path: file, stat: await fs.stat(file), encoding: null };
}

const LOG = process.env.TOVI_SERVE_LOG;

const [site, portText = "0"] = process.argv.slice(2);
if (!site) {
  console.error("usage: node serve.mjs SITE_DIR [PORT]");
  process.exit(2);
}
const root = path.resolve(site);
const port = Number(portText);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve.mjs: the port "${portText}" is not a number from 0 to 65535`);
  process.exit(2);
}
try {
  if (!(await fs.stat(root)).isDirectory()) throw new Error("not a directory");
} catch (error) {
  console.error(`serve.mjs: cannot serve ${root}: ${error.message}; build it with scripts/web`);
  process.exit(1);
}

const server = http.createServer(async (request, response) => {
  const reply = (status, body, headers = {}) => {
    response.writeHead(status, { "Cache-Control": "no-cache", ...headers });
    response.end(body);
    if (LOG) fsSync.appendFileSync(LOG, `${status} ${body?.length ?? 0} ${request.url}\n`);
  };
  if (request.method !== "GET" && request.method !== "HEAD") return reply(405, "GET only\n");
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    return reply(400, "bad address\n");
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) return reply(404, "not found\n");
  try {
    const chosen = await variant(file, request.headers["accept-encoding"]);
    if (!chosen.stat.isFile()) return reply(404, "not found\n");
    const type = TYPES[path.extname(file)] ?? "application/octet-stream";
    const tag = `"${chosen.stat.size.toString(16)}-${Math.trunc(chosen.stat.mtimeMs).toString(16)}` +
                `${chosen.encoding ? `-${chosen.encoding}` : ""}"`;
    const headers = { "Content-Type": type, ETag: tag, Vary: "Accept-Encoding" };
    if (chosen.encoding) headers["Content-Encoding"] = chosen.encoding;
    if (request.headers["if-none-match"]?.split(",").some((t) => t.trim() === tag))
      return reply(304, undefined, headers);
    const body = await fs.readFile(chosen.path);
    reply(200, request.method === "HEAD" ? undefined : body,
          { ...headers, "Content-Length": body.length });
  } catch {
    reply(404, "not found\n");
  }
});
server.listen(port, "127.0.0.1", () => {
  console.log(`Tovi Quiz is served at http://127.0.0.1:${server.address().port}/`);
});
