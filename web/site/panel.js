// The panel of saved games: their list with a download, a link to share
// (share_dialog.js, loaded on first use), a rename and a delete for each, the
// upload of a file, all games out and back in (backup.js), and the notes about
// the browser's storage and whether it keeps the games (keeping.js).
// Until the store is open it says it is loading and takes no upload; the list
// follows every change, made here, by the game or in another tab.
import { downloadFile } from './download.js';
import { Keeping } from './keeping.js';
import { refuseName, refuseSize } from './names.js';
import { errorCodeOf } from './store.js';

export class Panel {
  // `store` is a promise of the opened store; `afterAction` runs after each
  // action (the page gives the focus back to the screen); `game` is a promise
  // of the game's module, whose reader checks what comes in (incoming_game.js).
  constructor(doc, store, afterAction, game) {
    this.doc = doc;
    this.store = store;
    this.afterAction = afterAction;
    this.game = game;
    this.el = (id) => doc.getElementById(id);
    this.listed = [];
    this.refreshing = null;
    this.uploads = Promise.resolve();
    this.el('upload').addEventListener('change', (event) => this.upload(event));
    this.keeping = new Keeping(doc.defaultView.navigator.storage, this.el('kept-note'));
    this.backup = null;
    this.el('backup-download').addEventListener('click', () => this.withBackup((backup) => backup.download()));
    this.el('restore').addEventListener('change', (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (file) this.withBackup((backup) => backup.restore(file));
    });
  }

  // All games out or back in (backup.js), its code fetched at the first use.
  withBackup(action) {
    return this.act(async () => {
      this.backup ??= import('./backup.js').then(({ Backup }) => new Backup(this.doc, this.store, () => this.gameStored(), this.game));
      let backup;
      try {
        backup = await this.backup;
      } catch {
        this.backup = null;
        this.showNote('backup-note', 'Zálohu her se nepodařilo spustit: stránka nenačetla svou část. Zkuste to znovu.');
        return;
      }
      await action(backup);
    });
  }

  // After any game was stored (saved by the game, uploaded, put back): the
  // first one asks the browser to keep the games for good.
  async gameStored() {
    if ((await this.store).keepsGames) await this.keeping.afterStore();
  }

  // Once the store is open: the list, the upload, the backup, and how the
  // games are kept: for good or not, or not at all.
  async ready() {
    const store = await this.store;
    if (store.keepsGames) {
      // Beside the list, not before it.
      this.keeping.show();
    } else {
      this.el('kept-hint').textContent = 'Jméno souboru zadáte ve hře u voleb 8 a 9.';
      this.showNote('storage-note', 'Tento prohlížeč stránce nedovoluje nic ukládat, takže v něm hry nezůstanou. ' +
        'Každou hru uloženou volbou 8 vám proto stránka hned nabídne ke stažení; později ji sem nahrajete ' +
        'a otevřete volbou 9. Do zavření stránky ji můžete otevřít i bez toho.');
    }
    await this.refresh();
    this.el('loading-saved-games').hidden = true;
    this.el('saved-games').removeAttribute('aria-busy');
    this.el('upload').disabled = false;
    this.el('upload-label').classList.remove('disabled');
    this.el('restore').disabled = false;
    this.el('restore-label').classList.remove('disabled');
  }

  // The list as the store has it now; calls that come while one runs make one more.
  refresh() {
    if (this.refreshing) {
      this.refreshAgain = true;
      return this.refreshing;
    }
    this.refreshing = (async () => {
      do {
        this.refreshAgain = false;
        try {
          this.list(await (await this.store).names());
        } catch {
          // the list stays as it was; the next change tries again
        }
      } while (this.refreshAgain);
      this.refreshing = null;
    })();
    return this.refreshing;
  }

  list(names) {
    this.listed = names;
    this.el('saved-games').replaceChildren(...names.map((name) => this.item(name)));
    this.el('no-saved-games').hidden = names.length > 0;
    // Only a list with games has anything to take out.
    this.el('backup-download').disabled = names.length === 0;
  }

  item(name) {
    const item = this.doc.createElement('li');
    const label = this.doc.createElement('span');
    label.className = 'name';
    label.textContent = name;
    const buttons = this.doc.createElement('span');
    buttons.className = 'actions';
    const button = (className, text, title, action) => {
      const b = this.doc.createElement('button');
      b.type = 'button';
      b.className = className;
      b.textContent = text;
      b.title = title;
      b.addEventListener('click', () => action(name));
      return b;
    };
    const acting = (action) => (n) => this.act(() => action(n));
    buttons.append(
      button('download', 'Stáhnout', `Stáhnout hru „${name}“ jako soubor`, acting((n) => this.download(n))),
      // Its dialog gives the focus back when it closes.
      button('share', 'Sdílet odkaz', `Sdílet hru „${name}“ odkazem nebo QR kódem`, (n) => this.share(n)),
      button('rename', 'Přejmenovat', `Přejmenovat hru „${name}“`, acting((n) => this.rename(n))),
      button('delete', 'Smazat', `Smazat hru „${name}“`, acting((n) => this.remove(n))));
    item.append(label, buttons);
    return item;
  }

  async act(action) {
    try {
      await action();
    } finally {
      this.afterAction();
    }
  }

  // The bytes as the store has them now, not as the list saw them.
  async download(name) {
    const bytes = await (await this.store).read(name);
    if (!bytes) {
      this.showNote('upload-note', `Hra „${name}“ už uložená není.`);
      return;
    }
    downloadFile(name, bytes);
  }

  // A link of the bytes as the store has them now.
  async share(name) {
    const bytes = await (await this.store).read(name).catch(() => null);
    if (!bytes) {
      this.showNote('upload-note', `Hra „${name}“ už uložená není.`);
      this.afterAction();
      return;
    }
    try {
      const { shareGame } = await import('./share_dialog.js');
      await shareGame({ doc: this.doc, win: window, name, bytes, afterClose: this.afterAction });
    } catch {
      this.showNote('upload-note', 'Sdílení se nepodařilo načíst; zkuste to znovu.');
      this.afterAction();
    }
  }

  async remove(name) {
    if (!confirm(`Opravdu smazat uloženou hru „${name}“? Vrátit to nepůjde.`)) return;
    await this.storing(() => this.store.then((store) => store.remove(name)));
  }

  async rename(name) {
    const to = prompt(`Nový název hry „${name}“:`, name);
    if (to === null || to === name) return;
    const refusal = refuseName(to);
    if (refusal) {
      this.showNote('upload-note', refusal);
      return;
    }
    const store = await this.store;
    const names = await store.names();
    if (!names.includes(name)) {
      this.showNote('upload-note', `Hra „${name}“ už uložená není.`);
      return;
    }
    if (names.includes(to) && !confirm(`Hra „${to}“ už je uložena. Nahradit ji?`)) return;
    this.hideNote('upload-note');
    await this.storing(() => store.rename(name, to));
  }

  async upload(event) {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    // One after another, as chosen: a check may wait for the game, and the
    // note must answer the file chosen last.
    const done = this.uploads.then(() => this.act(() => this.uploadFile(file)));
    this.uploads = done.catch(() => {});
    await done;
  }

  async uploadFile(file) {
    // The name and the size first, so that a huge file is never read.
    const early = refuseName(file.name) ?? refuseSize(file.name, file.size);
    const bytes = early ? null : new Uint8Array(await file.arrayBuffer());
    const refusal = early ?? await import('./incoming_game.js').then(
      ({ refuseIncomingGame }) => refuseIncomingGame(file.name, bytes, this.game),
      () => 'Soubor se nepodařilo zkontrolovat: stránka nenačetla svou část. Zkuste to znovu.');
    if (refusal) {
      this.showNote('upload-note', refusal);
      return;
    }
    this.hideNote('upload-note');
    const store = await this.store;
    if ((await store.names()).includes(file.name) && !confirm(`Hra „${file.name}“ už je uložena. Nahradit ji?`)) return;
    if (await this.storing(() => store.write(file.name, bytes), file.name)) await this.gameStored();
  }

  // A change of the store; its failure is told, its success clears the note of
  // an earlier one. Whether it worked.
  async storing(change, name = null) {
    try {
      await change();
      this.storageWorks();
      return true;
    } catch (e) {
      const what = name ? `Hru „${name}“ se nepodařilo uložit` : 'Změna se neprovedla';
      this.showNote('storage-note', errorCodeOf(e) === 'ENOSPC'
        ? `${what}: úložiště prohlížeče je plné. Smažte některou uloženou hru a zkuste to znovu.`
        : `${what}: prohlížeč ji do svého úložiště nezapsal.`);
      return false;
    }
  }

  // A save of the game that the store refused: why (the code the game's save
  // failed with, store.js errorCodeOf), and the game as a download.
  saveFailed(name, bytes, code) {
    const why = code === 'ENOSPC'
      ? 'úložiště prohlížeče je plné. Jiný název nepomůže: smažte některou uloženou hru, nebo si tuto hru stáhněte.'
      : 'prohlížeč ji do svého úložiště nezapsal. Můžete si ji stáhnout.';
    this.showNote('storage-note', `Hru „${name}“ se nepodařilo uložit: ${why}`, { name, bytes });
  }

  // A store that works again takes back the note of its failure (not that of blocked storage).
  async storageWorks() {
    if ((await this.store).keepsGames) this.hideNote('storage-note');
  }

  showNote(id, text, download = null) {
    const note = this.el(id);
    note.replaceChildren(text);
    if (download) {
      const b = this.doc.createElement('button');
      b.type = 'button';
      b.className = 'download';
      b.textContent = 'Stáhnout';
      b.title = `Stáhnout hru „${download.name}“ jako soubor`;
      b.addEventListener('click', () => this.act(() => downloadFile(download.name, download.bytes)));
      note.append(' ', b);
    }
    note.hidden = false;
  }

  hideNote(id) {
    this.el(id).hidden = true;
  }
}
