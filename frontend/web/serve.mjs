// A small static server for the built page (build/web/site): scripts/web and the browser tests
// run it. Serves files of one folder on the loopback address, with the types the page needs
// (application/wasm for the core, so that it compiles while it streams in).
// Usage: node serve.mjs SITE_DIR [PORT]   (port 0 or none: any free one). Prints the address.
import http from "node:http";
import fs from "node:fs/promises";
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
    const body = await fs.readFile(file);
    const type = TYPES[path.extname(file)] ?? "application/octet-stream";
    reply(200, request.method === "HEAD" ? undefined : body,
          { "Content-Type": type, "Content-Length": body.length });
  } catch {
    reply(404, "not found\n");
  }
});
server.listen(port, "127.0.0.1", () => {
  console.log(`Tovi Quiz is served at http://127.0.0.1:${server.address().port}/`);
});
