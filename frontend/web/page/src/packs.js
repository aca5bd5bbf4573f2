// A pack of one's own in the browser: a zip file chosen or dropped onto the page, or a zip at
// an address of this site (?pack=packs/quiz.zip). The zip is read here: its central directory
// by the small parser below, its deflated files by the browser's DecompressionStream
// ("deflate-raw"); the core then checks the pack before play. A chosen or dropped file is kept
// in IndexedDB and the page opens again on it (?pack=dropped), so that a reload plays it again.
// Its saves keep to an IndexedDB database of their own, apart from the built-in pack's.
const DROPPED = "dropped";
const DROPPED_DATABASE = "tovi-dropped-pack";
const DROPPED_STORE = "pack";
const MOST_FILES = 4000;
const MOST_BYTES = 64 * 1024 * 1024;
const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;

async function inflate(data) {
  const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A zip of a folder holds "quiz/levels.toml": the pack is the folder that holds levels.toml.
function withoutTopFolder(files) {
  if (files.has("levels.toml")) return files;
  const levels = [...files.keys()].find((name) => /^[^/]+\/levels\.toml$/.test(name));
  if (!levels) return files;  // the core's check says that levels.toml is missing
  const top = levels.slice(0, levels.indexOf("/") + 1);
  const inside = new Map();
  for (const [name, bytes] of files) if (name.startsWith(top)) inside.set(name.slice(top.length), bytes);
  return inside;
}

// The files of a zip, by their paths in it.
export async function readZip(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  // The directory's end record closes the file; only a comment of up to 64 KiB may follow it.
  for (let i = bytes.length - 22; i >= 0 && i >= bytes.length - 22 - 0xffff; i--) {
    if (view.getUint32(i, true) === END_OF_DIRECTORY) {
      end = i;
      break;
    }
  }
  if (end < 0) throw new Error("it is not a zip file");
  const count = view.getUint16(end + 10, true);
  if (count > MOST_FILES) throw new Error(`it holds ${count} files; a pack has at most ${MOST_FILES}`);
  let at = view.getUint32(end + 16, true);
  const names = new TextDecoder();
  const files = new Map();
  let total = 0;
  for (let n = 0; n < count; n++) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== DIRECTORY_ENTRY)
      throw new Error("its table of files is damaged");
    const flags = view.getUint16(at + 8, true);
    const method = view.getUint16(at + 10, true);
    const compressed = view.getUint32(at + 20, true);
    const size = view.getUint32(at + 24, true);
    const nameLength = view.getUint16(at + 28, true);
    const local = view.getUint32(at + 42, true);
    const name = names.decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    if (name.endsWith("/")) continue;  // a folder
    if (name.startsWith("/") || name.split("/").includes(".."))
      throw new Error(`${name} would lie outside the pack`);
    if (flags & 1) throw new Error(`${name} is encrypted`);
    total += size;
    if (total > MOST_BYTES) throw new Error(`its files hold more than ${MOST_BYTES} bytes`);
    if (local + 30 > bytes.length || view.getUint32(local, true) !== LOCAL_HEADER)
      throw new Error(`${name} is damaged`);
    const from = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    const data = bytes.subarray(from, from + compressed);
    if (method === 0) files.set(name, data.slice());
    else if (method === 8) files.set(name, await inflate(data));
    else throw new Error(`${name} is packed in a way this page cannot read (method ${method})`);
  }
  return withoutTopFolder(files);
}

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function droppedStore(mode) {
  const open = indexedDB.open(DROPPED_DATABASE, 1);
  open.onupgradeneeded = () => open.result.createObjectStore(DROPPED_STORE);
  const database = await done(open);
  return { database, store: database.transaction(DROPPED_STORE, mode).objectStore(DROPPED_STORE) };
}

// Keeps a chosen or dropped zip and opens the page on it.
async function playDropped(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const { database, store } = await droppedStore("readwrite");
  await done(store.put({ name: file.name, bytes }, DROPPED));
  database.close();
  location.search = `?pack=${DROPPED}`;
}

// What the page's address asks to play (?pack=...); "" for the built-in pack.
export function packAsked() {
  return new URLSearchParams(location.search).get("pack") ?? "";
}

// The pack the page is opened on: { name, key, files }, or null for the built-in pack. Throws
// with what is wrong when it cannot be had.
export async function packOfThePage() {
  const asked = packAsked();
  if (!asked) return null;
  let name, bytes;
  if (asked === DROPPED) {
    const { database, store } = await droppedStore("readonly");
    const kept = await done(store.get(DROPPED));
    database.close();
    if (!kept) throw new Error("the pack that was opened here is gone; open it again");
    ({ name, bytes } = kept);
  } else {
    const url = new URL(asked, location.href);
    if (url.origin !== location.origin)
      throw new Error(`a pack is opened from this site's own addresses, not from ${url.origin}`);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url.pathname}: ${response.status} ${response.statusText}`);
    name = url.pathname;
    bytes = new Uint8Array(await response.arrayBuffer());
  }
  let files;
  try {
    files = await readZip(bytes);
  } catch (error) {
    throw new Error(`${name}: ${error.message}`);
  }
  // The saves' database is named after the pack's file, so that a new copy of it keeps them.
  const key = name.replace(/^.*\//, "").replace(/\.zip$/i, "").replace(/[^A-Za-z0-9_-]/g, "_");
  return { name, key: key || "pack", files };
}

// The page's offer: open a zip (chosen, or dropped anywhere on the page) and, while a pack of
// one's own plays, go back to the built-in one.
export function offerPacks(bar) {
  const offer = document.createElement("div");
  offer.id = "packbar";
  const choose = document.createElement("input");
  choose.type = "file";
  choose.accept = ".zip,application/zip";
  choose.hidden = true;
  choose.addEventListener("change", () => {
    if (choose.files[0]) playDropped(choose.files[0]);
  });
  const open = document.createElement("button");
  open.type = "button";
  open.id = "open-pack";
  open.textContent = "Open a pack (zip)";
  open.addEventListener("click", () => choose.click());
  offer.append(choose, open);
  if (new URLSearchParams(location.search).has("pack")) {
    const back = document.createElement("button");
    back.type = "button";
    back.id = "builtin-pack";
    back.textContent = "Back to the built-in game";
    back.addEventListener("click", () => {
      location.search = "";
    });
    offer.append(back);
  }
  bar.append(offer);
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    const file = event.dataTransfer?.files?.[0];
    if (file) playDropped(file);
  });
}
