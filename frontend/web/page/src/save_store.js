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

export class SaveStore {
  static async open(name = DATABASE) {
    const request = indexedDB.open(name, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(FILES);
    const store = new SaveStore(await done(request));
    // Ask the browser not to clear the progress under storage pressure; it may say no.
    await navigator.storage?.persist?.().catch(() => false);
    return store;
  }

  constructor(database) {
    this.database = database;
  }

  // Every stored file as [path, Uint8Array].
  async all() {
    const store = this.database.transaction(FILES, "readonly").objectStore(FILES);
    const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
    return keys.map((key, i) => [key, new Uint8Array(values[i])]);
  }

  // Writes and removes files in one transaction: all of them or none. Resolves once the
  // browser reports the transaction durable.
  write(changes) {
    return new Promise((resolve, reject) => {
      const transaction = this.database.transaction(FILES, "readwrite", { durability: "strict" });
      const store = transaction.objectStore(FILES);
      for (const [path, bytes] of changes) {
        if (bytes === null) store.delete(path);
        else store.put(bytes, path);
      }
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () =>
        reject(transaction.error ?? new Error("the save's transaction was aborted"));
    });
  }
}
