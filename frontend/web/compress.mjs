// Writes FILE.br and FILE.gz beside each file of the built site that compression makes
// smaller (the core, the page, its modules, the sounds), so that the server sends them by the
// browser's Accept-Encoding without compressing anything while it serves. Pictures and the
// web font are compressed already and stay as they are. A copy newer than its file is kept.
// Usage: node compress.mjs SITE_DIR
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const COMPRESSED = new Set([".html", ".js", ".mjs", ".css", ".wasm", ".webmanifest", ".json",
                            ".svg", ".wav"]);

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node compress.mjs SITE_DIR");
  process.exit(2);
}

const encoders = [
  [".br", (bytes) => zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
              [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  })],
  [".gz", (bytes) => zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION })],
];

function compress(file) {
  const stat = fs.statSync(file);
  let bytes = null;
  for (const [suffix, encode] of encoders) {
    const copy = file + suffix;
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= stat.mtimeMs) continue;
    bytes ??= fs.readFileSync(file);
    const packed = encode(bytes);
    // A copy no smaller than the file is no gain: the file goes as it is.
    if (packed.length >= bytes.length) fs.rmSync(copy, { force: true });
    else fs.writeFileSync(copy, packed);
  }
}

for (const entry of fs.readdirSync(site, { recursive: true, withFileTypes: true })) {
  if (!entry.isFile() || !COMPRESSED.has(path.extname(entry.name))) continue;
  compress(path.join(entry.path ?? entry.parentPath, entry.name));
}
