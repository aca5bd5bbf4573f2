// The game's core (WebAssembly, app/web_core.cpp) with its files kept in the
// browser. The core writes its save files synchronously into an in-memory file system; after
// every call that changed one, this module copies the changed files to IndexedDB in one
// transaction and waits until it is durable before it hands out the call's reply. So the log
// line "저장" that a save writes reaches the page only when the save survives a closed tab.
import createToviCore from "../tovi-core.js";

// The core compiles while it streams in, from the moment this module runs. Asked for any
// earlier (from the page's head, before its first paint), its download would count in the
// page's first paint as Lighthouse's network model reckons it, at no gain the page could see.
const compiling =
    WebAssembly.compileStreaming(fetch(new URL("../tovi-core.wasm", import.meta.url)));

// The data directory's own log stays in memory (the page has the lines from the replies), and
// so does the lock that keeps a second desktop game off the directory: a page has one core.
const NOT_KEPT = new Set(["tovi.log", "tovi.lock"]);
const SAVE_FILE = "Saves/SaveFile.txt";

// Where a pack of one's own lies in the core's file system, and where its saves go.
const PACK_FILES = "/pack";
const PACK_DATA = "/tovi-pack";

// The core's check refused the pack: its errors, each with its file:line:column.
export class PackRefused extends Error {
  constructor(errors) {
    super(errors[0] ?? "the pack was refused");
    this.errors = errors;
  }
}

function same(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

export class Core {
  // Instantiates the core, which touches no stored file: the page starts it while it still
  // waits for the tab's lock and the store.
  static make() {
    return compiling.then((compiled) => new Promise((resolve, reject) => {
      createToviCore({
        print: (line) => console.log(line),
        printErr: (line) => console.warn(line),
        instantiateWasm: (imports, ready) => {
          WebAssembly.instantiate(compiled, imports)
            .then((instance) => ready(instance, compiled), reject);
          return {};
        },
      }).then(resolve, reject);
    }));
  }

  // Reads the built-in pack in the core that `made` resolves to, as soon as it is there: the
  // start then has only the stored files and the first scene left to do.
  static readAhead(made) {
    return made.then((module) => module.ccall("tovi_read_ahead", null, [], []));
  }

  // Puts the stored files in place in the core that `made` resolves to (Core.make) and starts
  // the game. `simulatedAds`: the rewarded ads are the simulated overlay (else the driver's
  // scripted ads). `pack`: a pack of one's own (packs.js), whose files are put where the core
  // reads them and whose saves keep to a directory of their own; the core checks it before
  // play. `reducedMotion`: the system asks for less motion (the player's Settings start from it).
  static async start({ made, store, onLog = () => {}, onStoreFailed = () => {},
                       simulatedAds = true, pack = null, reducedMotion = false }) {
    const module = await made;
    const core = new Core(module, store, onLog, onStoreFailed);
    if (pack) {
      core.directory = PACK_DATA;
      for (const [path, bytes] of pack.files) {
        const full = `${PACK_FILES}/${path}`;
        module.FS.mkdirTree(full.slice(0, full.lastIndexOf("/")));
        module.FS.writeFile(full, bytes);
      }
    }
    await core.restore();
    const motion = reducedMotion ? 1 : 0;
    if (pack) {
      const answer = JSON.parse(module.ccall("tovi_start_pack", "string",
                                             ["string", "string", "number", "number"],
                                             [PACK_FILES, PACK_DATA, simulatedAds ? 1 : 0, motion]));
      if (!answer.ok) throw new PackRefused(answer.errors);
    } else if (!module.ccall("tovi_start", "number", ["number", "number"],
                             [simulatedAds ? 1 : 0, motion])) {
      throw new Error("the game did not start");
    }
    await core.persist();
    return core;
  }

  constructor(module, store, onLog, onStoreFailed) {
    this.module = module;
    this.fs = module.FS;
    this.store = store;
    this.onLog = onLog;
    this.onStoreFailed = onStoreFailed;
    this.directory = module.ccall("tovi_data_directory", "string", [], []);
    this.kept = new Map();  // path under the directory -> the bytes IndexedDB holds
    this.damage = [];
    this.queue = Promise.resolve();
    this.writing = false;  // a write to IndexedDB is on its way
    this.wantsFrames = true;
    this.storeFailed = false;  // the last write was refused; the files wait for the next one
    this.commandCall = module.cwrap("tovi_command", "string", ["string"]);
    this.frameCall = module.cwrap("tovi_frame", "number", ["number"]);
    this.soundsCall = module.cwrap("tovi_sounds", "string", []);
    this.paintCall = module.cwrap("tovi_paint", "string", ["number"]);
    this.assetCall = module.cwrap("tovi_asset", "number", ["string"]);
    this.assetData = module.cwrap("tovi_asset_data", "number", []);
    this.fontChanged = module.cwrap("tovi_font_changed", null, []);
    this.frameRate = module.cwrap("tovi_frame_rate", "number", []);
    this.pasteBuffer = module.cwrap("tovi_paste_buffer", "number", ["number"]);
    this.checkSaveCall = module.cwrap("tovi_check_save", "string", []);
    // The longest save file the game reads, the desktop's limit, from the core.
    this.saveSizeLimit = module.ccall("tovi_save_size_limit", "number", [], []);
  }

  // A command of `tovi drive` (docs/drive.md); resolves to its reply once what it saved is
  // durable. Calls run one at a time, in the order made.
  command(command) {
    return this.serial(() => JSON.parse(this.commandCall(JSON.stringify(command))));
  }

  // One frame of `seconds`; resolves to the state reply when something changed, else null.
  // `wantsFrames` then tells whether the game wants the next frame (Engine::WantsFrames).
  frame(seconds) {
    return this.serial(() => {
      const result = this.frameCall(seconds);
      this.wantsFrames = (result & 2) !== 0;
      return result & 1 ? JSON.parse(this.commandCall('{"cmd": "state"}')) : null;
    });
  }

  sounds() {
    return JSON.parse(this.soundsCall());
  }

  // What to paint now (web_core.cpp's tovi_paint); `measure` measures text for its layout
  // (app/page_measure.h: the core asks for the texts it meets in batches and keeps the sizes
  // until `fontChanged`).
  // With `overlay`, the answer field's text is left to the page's own <input>.
  paint(measure, overlay) {
    this.module.toviMeasure = measure;
    const list = JSON.parse(this.paintCall(overlay ? 1 : 0));
    this.damage.push(...list.damage);
    return list;
  }

  // What changed in every paint list since the page last painted the canvas (a look at the
  // list from elsewhere, a test's, paints nothing): the rectangles the page paints now.
  takeDamage() {
    const damage = this.damage;
    this.damage = [];
    return damage;
  }

  // A picture's or a clip's bytes from the pack, or null (the console says why).
  asset(name) {
    const size = this.assetCall(name);
    if (size < 0) return null;
    const at = this.assetData();
    return this.module.HEAPU8.slice(at, at + size);
  }

  // The save file's text (Base64, the same bytes as the desktop's file), or "" before the
  // first save.
  saveText() {
    const path = `${this.directory}/${SAVE_FILE}`;
    return this.fs.analyzePath(path).exists ? this.fs.readFile(path, { encoding: "utf8" }) : "";
  }

  // A pasted text judged by the core (tovi_check_save): { ok: true, file } or { ok: false,
  // error }. A text longer than a save file can be never reaches it: the core gets the text's
  // bytes in room it made for them, and makes none past the limit.
  checkSave(text) {
    const tooLong = { ok: false, error: `it is longer than the ${this.saveSizeLimit} bytes ` +
                                        "a save can have" };
    // Every UTF-16 unit is at least one byte of UTF-8: a text this long is not even encoded.
    if (text.length > this.saveSizeLimit) return tooLong;
    const bytes = new TextEncoder().encode(text.trim());
    const at = bytes.length <= this.saveSizeLimit ? this.pasteBuffer(bytes.length) : 0;
    if (!at) return tooLong;
    this.module.HEAPU8.set(bytes, at);  // the heap as it is after the core made the room
    return JSON.parse(this.checkSaveCall());
  }

  // Puts a pasted save file in place of this one, durable once it resolves to { ok: true };
  // a text that is not a save resolves to { ok: false, error } and changes nothing. The game
  // plays on with what it loaded at start, so the page starts it again on the new file; no
  // call runs in between.
  replaceSave(text) {
    const answer = this.checkSave(text);
    if (!answer.ok) return Promise.resolve(answer);
    return this.serial(() => {
      this.fs.mkdirTree(`${this.directory}/${SAVE_FILE.slice(0, SAVE_FILE.lastIndexOf("/"))}`);
      this.fs.writeFile(`${this.directory}/${SAVE_FILE}`, answer.file);
      this.replaced = true;
      return null;
    }).then(() => (this.storeFailed ? { ok: false, error: "this browser did not keep it" }
                                    : answer));
  }

  // Waits for every call made so far and its writes; the page calls it when it is hidden.
  flush() {
    return this.serial(() => null);
  }

  // Holds every call made from now on, until `resume`, and resolves once the calls made so far
  // have run and written their files: to true when every file is stored, false when the
  // browser refused the write. A tab that hands the game over to another never resumes: it
  // takes no more input and writes nothing over what the other tab stores.
  pause() {
    const stored = this.flush().then(() => !this.storeFailed);
    const held = new Promise((resume) => {
      this.resume = resume;
    });
    this.queue = this.queue.then(() => held);
    return stored;
  }

  // A write that the browser refuses (storage full, say) leaves the game playing: the call's
  // "저장" becomes a "save failed" line, `onStoreFailed` tells the player, and the next call
  // writes the files again.
  serial(call) {
    const run = this.queue.then(async () => {
      // After a pasted save, nothing may run before the page starts the game on it.
      if (this.replaced) return new Promise(() => {});
      const reply = call();
      let failure = null;
      try {
        await this.persist();
        this.storeFailed = false;
      } catch (error) {
        this.storeFailed = true;
        failure = "save failed: this browser did not keep the game's files: " +
                  `${error?.name}${error?.message ? `: ${error.message}` : ""}`;
      }
      const log = reply && Array.isArray(reply.log) ? reply.log : [];
      if (failure) {
        if (reply) reply.log = log.map((line) => (line === "저장" ? failure : line));
        if (!log.includes("저장")) this.onLog(failure);
        this.onStoreFailed(failure);
      }
      for (const line of reply?.log ?? []) this.onLog(line);
      return reply;
    });
    this.queue = run.catch(() => {});
    return run;
  }

  async restore() {
    for (const [path, bytes] of await this.store.all()) {
      const full = `${this.directory}/${path}`;
      this.fs.mkdirTree(full.slice(0, full.lastIndexOf("/")));
      this.fs.writeFile(full, bytes);
      this.kept.set(path, bytes);
    }
  }

  // Copies the files that differ from what IndexedDB holds, and removes the ones gone.
  async persist() {
    // After a failed write, or the browser closing the database (its data cleared, say), what
    // it holds now is what the next write compares with: every file it lost is written again.
    if (this.store.closed) this.kept = new Map(await this.store.reopen());
    const now = new Map();
    this.walk(this.directory, "", now);
    const changes = [];
    for (const [path, bytes] of now) {
      const kept = this.kept.get(path);
      if (!kept || !same(kept, bytes)) changes.push([path, bytes]);
    }
    for (const path of this.kept.keys()) if (!now.has(path)) changes.push([path, null]);
    if (changes.length === 0) return;
    this.writing = true;
    try {
      await this.store.write(changes);
    } finally {
      this.writing = false;
    }
    for (const [path, bytes] of changes) {
      if (bytes === null) this.kept.delete(path);
      else this.kept.set(path, bytes);
    }
  }

  walk(directory, prefix, out) {
    for (const name of this.fs.readdir(directory)) {
      if (name === "." || name === "..") continue;
      const path = prefix ? `${prefix}/${name}` : name;
      const full = `${directory}/${name}`;
      const mode = this.fs.stat(full).mode;
      if (this.fs.isDir(mode)) this.walk(full, path, out);
      else if (this.fs.isFile(mode) && !NOT_KEPT.has(path)) out.set(path, this.fs.readFile(full));
    }
  }
}
