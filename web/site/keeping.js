// Whether the browser keeps the saved games for good, and the one request
// that it should. Without it a site's storage is the browser's to clear: after
// days without a visit, or when the disk runs short. The request waits for the
// first game stored, not the page's load: a browser may ask the player, and a
// question before there is anything to keep makes no sense.

const KEPT = 'Prohlížeč slíbil uložené hry uchovat, dokud je sami nesmažete.';
const NOT_KEPT = 'Prohlížeč může uložené hry po čase nebo při nedostatku místa smazat. ' +
  'Natrvalo je obvykle uchová, když si stránku nainstalujete (přidáte na plochu); ' +
  'jinak si čas od času stáhněte všechny hry do souboru.';
const UNKNOWN = 'Tento prohlížeč neříká, zda uložené hry uchová natrvalo. ' +
  'Pro jistotu si čas od času stáhněte všechny hry do souboru.';

export class Keeping {
  // `storage` is navigator.storage (missing in some browsers and in insecure
  // contexts); `note` the panel's paragraph that tells how the games are kept.
  constructor(storage, note) {
    this.storage = storage;
    this.note = note;
    this.asked = null;
    this.shows = 0;
  }

  // Says how the games are kept now; an answer that comes after a later call's is dropped.
  async show() {
    const call = ++this.shows;
    let kept = null;
    try {
      if (typeof this.storage?.persisted === 'function') kept = await this.storage.persisted();
    } catch {
      // as if the browser did not say
    }
    if (call !== this.shows) return;
    this.note.textContent = kept === true ? KEPT : kept === false ? NOT_KEPT : UNKNOWN;
    this.note.dataset.kept = kept === true ? 'yes' : kept === false ? 'no' : 'unknown';
    this.note.hidden = false;
  }

  // After a game has been stored: asks once per page, unless already granted.
  // Resolves once the panel says what came of it.
  afterStore() {
    this.asked ??= (async () => {
      try {
        if (typeof this.storage?.persist !== 'function') return;
        if (typeof this.storage.persisted === 'function' && await this.storage.persisted()) return;
        await this.storage.persist();
      } catch {
        // refused or unsupported: the note says the games may go
      } finally {
        await this.show();
      }
    })();
    return this.asked;
  }
}
