// Where the saved games are kept: one IndexedDB record per game, its key the
// name and its value the file's exact bytes. Each call is one transaction and
// settles only once it has committed or failed. Every open tab of the site
// hears of a change through a BroadcastChannel. Where the browser keeps no site
// data, a store in this page's memory stands in for it.
import { isTemporaryName } from './names.js';

const DATABASE = 'estranzo';
const STORE = 'saved-games';
const CHANNEL = 'estranzo-saved-games';

// Why a write failed, named as the game's file calls get it
// (web/saved_games_hooks.js) and as the page tells the player: 'ENOSPC' when
// the browser's storage is over its quota, 'EIO' for anything else it reports.
export function errorCodeOf(error) {
  return error?.name === 'QuotaExceededError' ? 'ENOSPC' : 'EIO';
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(DATABASE, 1);
    req.onupgradeneeded = () => req.result.createObjectStore(STORE);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
    req.onblocked = () => reject(new Error('the saved games are open in an older page'));
  });
}

class IndexedDbStore {
  constructor(db) {
    this.db = db;
    this.keepsGames = true;
    // Another version of the page wants the database: let it have it.
    db.onversionchange = () => db.close();
  }

  // `work` queues its requests on the store; resolves to its result once committed.
  transaction(mode, work) {
    return new Promise((resolve, reject) => {
      let result;
      let tx;
      try {
        tx = this.db.transaction(STORE, mode);
        result = work(tx.objectStore(STORE));
      } catch (e) {
        tx?.abort();
        reject(e);
        return;
      }
      tx.oncomplete = () => resolve(result);
      tx.onabort = () => reject(tx.error ?? new DOMException('the transaction was aborted', 'AbortError'));
    });
  }

  async names() {
    const keys = { value: null };
    await this.transaction('readonly', (store) => {
      store.getAllKeys().onsuccess = (event) => { keys.value = event.target.result; };
    });
    return keys.value.filter((key) => typeof key === 'string').sort();
  }

  async read(name) {
    const found = { value: null };
    await this.transaction('readonly', (store) => {
      store.get(name).onsuccess = (event) => { found.value = event.target.result ?? null; };
    });
    return found.value && new Uint8Array(found.value);
  }

  write(name, bytes) {
    return this.transaction('readwrite', (store) => { store.put(bytes, name); });
  }

  // Every saved game, as one moment saw them all.
  async readAll() {
    const games = [];
    await this.transaction('readonly', (store) => {
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        if (typeof at.key === 'string') games.push({ name: at.key, bytes: new Uint8Array(at.value) });
        at.continue();
      };
    });
    return games;
  }

  // Looked at and written in one transaction, so that a game another tab saves
  // meanwhile is not overwritten unasked.
  async writeAll(games, replace) {
    const outcome = newOutcome();
    await this.transaction('readwrite', (store) => {
      for (const { name, bytes } of games) {
        const get = store.get(name);
        get.onsuccess = () => {
          const kind = outcomeOf(get.result, bytes, replace.has(name));
          if (kind === 'stored' || kind === 'replaced') store.put(bytes, name);
          outcome[kind].push(name);
        };
      }
    });
    return outcome;
  }

  remove(name) {
    return this.transaction('readwrite', (store) => { store.delete(name); });
  }

  // In one transaction, so no tab ever sees the game under both names or neither.
  rename(from, to) {
    return this.transaction('readwrite', (store) => {
      const get = store.get(from);
      get.onsuccess = () => {
        if (get.result === undefined) {
          get.transaction.abort();
          return;
        }
        store.put(get.result, to);
        store.delete(from);
      };
    });
  }

  // The temporary files an older version of the page put here.
  async removeTemporary() {
    await this.transaction('readwrite', (store) => {
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        for (const key of keys.result) if (typeof key === 'string' && isTemporaryName(key)) store.delete(key);
      };
    });
  }
}

// What became of each game of a writeAll: stored anew, replaced (as allowed),
// the same bytes already there, or kept as stored (not allowed to replace).
const newOutcome = () => ({ stored: [], replaced: [], same: [], kept: [] });

function outcomeOf(present, bytes, mayReplace) {
  if (present === undefined) return 'stored';
  const old = new Uint8Array(present);
  if (old.length === bytes.length && old.every((b, i) => b === bytes[i])) return 'same';
  return mayReplace ? 'replaced' : 'kept';
}

// The stand-in where site data is blocked: kept only while the page is open.
class MemoryStore {
  constructor() {
    this.files = new Map();
    this.keepsGames = false;
  }

  async names() {
    return [...this.files.keys()].sort();
  }

  async read(name) {
    const bytes = this.files.get(name);
    return bytes ? new Uint8Array(bytes) : null;
  }

  async write(name, bytes) {
    this.files.set(name, new Uint8Array(bytes));
  }

  async readAll() {
    return [...this.files].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
      .map(([name, bytes]) => ({ name, bytes: new Uint8Array(bytes) }));
  }

  async writeAll(games, replace) {
    const outcome = newOutcome();
    for (const { name, bytes } of games) {
      const kind = outcomeOf(this.files.get(name), bytes, replace.has(name));
      if (kind === 'stored' || kind === 'replaced') this.files.set(name, new Uint8Array(bytes));
      outcome[kind].push(name);
    }
    return outcome;
  }

  async remove(name) {
    this.files.delete(name);
  }

  async rename(from, to) {
    if (!this.files.has(from)) throw new Error(`${from} is not there`);
    this.files.set(to, this.files.get(from));
    this.files.delete(from);
  }
}

// The store with change notices: `onChange` runs after each change made here
// or in another tab. Resolves to the memory stand-in when IndexedDB cannot be
// used at all; its `keepsGames` is then false.
export async function openStore(onChange) {
  let store;
  try {
    store = new IndexedDbStore(await openDatabase());
  } catch (e) {
    store = new MemoryStore();
  }
  // Not kept from here on either; a failure to tidy up is no reason to keep nothing.
  if (store.keepsGames) await store.removeTemporary().catch(() => {});
  let channel = null;
  if (store.keepsGames && typeof BroadcastChannel === 'function') {
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = () => onChange();
  }
  const changing = (call) => async (...args) => {
    try {
      return await call(...args);
    } finally {
      channel?.postMessage('changed');
      onChange();
    }
  };
  return {
    keepsGames: store.keepsGames,
    names: () => store.names(),
    read: (name) => store.read(name),
    write: changing((name, bytes) => store.write(name, bytes)),
    readAll: () => store.readAll(),
    // `games`: [{ name, bytes }]; `replace`: the names whose other bytes may be replaced.
    writeAll: changing((games, replace) => store.writeAll(games, replace)),
    remove: changing((name) => store.remove(name)),
    rename: changing((from, to) => store.rename(from, to)),
  };
}
