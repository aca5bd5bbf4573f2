// The game's files in the browser's storage: one IndexedDB object store that maps a file's
// path under the data directory to its bytes, exactly the bytes the desktop keeps on disk.
const DATABASE = "tovi";
const FILES = "files";

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function openDatabase(name) {
  const request = indexedDB.open(name, 1);
  request.onupgradeneeded = () => request.result.createObjectStore(FILES);
  return done(request);
}

export class SaveStore {
  static async open(name = DATABASE) {
    const store = new SaveStore(name, await openDatabase(name));
    // Ask the browser not to clear the progress under storage pressure; it may say no, and the
    // game starts without waiting for its answer.
    navigator.storage?.persist?.().catch(() => false);
    return store;
  }

  constructor(name, database) {
    this.name = name;
    this.closed = false;  // the connection is closed; `reopen` makes a new one
    this.use(database);
  }

  // The browser closes a connection itself when the site's data is cleared or the database is
  // deleted, and aborts the transactions under way: the files may be gone with it.
  use(database) {
    this.database = database;
    this.closed = false;
    database.addEventListener("close", () => this.close());
  }

  close() {
    this.database.close();
    this.closed = true;
  }

  // A new connection after the last one closed; resolves to what the store holds now.
  async reopen() {
    this.use(await openDatabase(this.name));
    return this.all();
  }

  // Every stored file as [path, Uint8Array].
  async all() {
    const store = this.database.transaction(FILES, "readonly").objectStore(FILES);
    const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
    return keys.map((key, i) => [key, new Uint8Array(values[i])]);
  }

  // Writes and removes files in one transaction: all of them or none. Resolves only at the
  // transaction's `complete` event, when the browser reports it durable; a failed request
  // aborts the transaction, and every abort (a refused request, the quota, a closed
  // connection) rejects. After a failure this connection is not used again: one that the
  // browser is closing takes new transactions that never end, before its `close` event.
  write(changes) {
    return new Promise((resolve, reject) => {
      const failed = (error) => {
        this.close();
        reject(error);
      };
      try {
        const transaction = this.database.transaction(FILES, "readwrite",
                                                      { durability: "strict" });
        const store = transaction.objectStore(FILES);
        for (const [path, bytes] of changes) {
          if (bytes === null) store.delete(path);
          else store.put(bytes, path);
        }
        transaction.oncomplete = () => resolve();
        transaction.onabort = () =>
          failed(transaction.error ?? new DOMException("the save's transaction was aborted",
                                                       "AbortError"));
        transaction.commit?.();
      } catch (error) {
        failed(error);
      }
    });
  }
}
