// The game's folder of saved games against the store. The folder, in the wasm
// module's memory, holds only what the game is working on: the file calls in
// web/saved_games_hooks.js ask here before a lookup (the file is read fresh
// from the store) and before a rename onto a saved game's name (the bytes are
// stored first). Temporary files never leave the folder.
import { isTemporaryName } from './names.js';
import { errorCodeOf } from './store.js';

export class SavedGames {
  // `store` is a promise of the opened store (store.js). `events` gets
  // stored(name, bytes, store) and failed(name, bytes, code), the code
  // (errorCodeOf) that the game's save also fails with.
  constructor(store, events) {
    this.store = store;
    this.events = events;
    this.FS = null;
    this.folder = null;
    this.traffic = [];  // bytes stored or read for the game, for its check of unsaved changes
  }

  attach(FS, folder) {
    this.FS = FS;
    this.folder = folder;
    FS.mkdir(folder);
  }

  // The name of a path right in the folder, or null.
  nameOf(path) {
    if (!this.folder || !path.startsWith(this.folder + '/')) return null;
    const name = path.slice(this.folder.length + 1);
    return name && !name.includes('/') ? name : null;
  }

  keptName(path) {
    const name = this.nameOf(path);
    return name !== null && !isTemporaryName(name) ? name : null;
  }

  // Before the game looks up `path`: a saved game's file as the store has it
  // now, or no file when the store has none. Null for any other path.
  refresh(path) {
    const name = this.keptName(path);
    if (name === null) return null;
    return (async () => {
      let bytes = null;
      try {
        bytes = await (await this.store).read(name);
      } catch {
        // unreadable: as if it were not there, so a load fails rather than use an old copy
      }
      const file = this.folder + '/' + name;
      try {
        if (bytes) {
          this.FS.writeFile(file, bytes);
          this.traffic.push(bytes);
        } else if (this.FS.analyzePath(file).exists) {
          this.FS.unlink(file);
        }
      } catch {
        // a folder of that name, say: the lookup finds what it finds
      }
    })();
  }

  // Before the game renames `from` onto `to`: when `to` is a saved game's name,
  // stores the bytes of `from` under it. Null when `to` is outside the folder.
  beforeRename(from, to) {
    const name = this.nameOf(to);
    if (name === null) return null;
    // Only a name typed as such can be one: it could not be kept, so the save fails.
    if (isTemporaryName(name)) return Promise.reject(new Error(`${name} is a temporary name`));
    let bytes;
    try {
      bytes = this.FS.readFile(from);
    } catch (e) {
      return Promise.reject(e);
    }
    return this.keep(name, bytes);
  }

  // The game's fsync: a saved game written in place is stored; a temporary
  // file waits for its rename; a file outside the folder cannot be kept.
  sync(path) {
    if (path === this.folder) return Promise.resolve();
    const name = this.nameOf(path);
    if (name === null) return Promise.reject(new Error(`${path} is not kept`));
    if (isTemporaryName(name)) return Promise.resolve();
    return this.keep(name, this.FS.readFile(path));
  }

  // A failure rejects with its code, which the file call hands to the game as its errno.
  async keep(name, bytes) {
    const store = await this.store;
    try {
      await store.write(name, bytes);
    } catch (e) {
      const code = errorCodeOf(e);
      this.events.failed(name, bytes, code);
      throw Object.assign(new Error(`${name} was not stored: ${e?.message ?? e}`), { code });
    }
    this.traffic.push(bytes);
    this.events.stored(name, bytes, store);
  }

  takeTraffic() {
    return this.traffic.shift() ?? null;
  }

  peekTraffic() {
    return this.traffic.length ? this.traffic[0].length : -1;
  }
}
