// All saved games out as one file and back in from it (zip.js). A game put
// back passes the checks of an upload (incoming_game.js); a stored game with other
// bytes under its name is replaced only when the player says so, one question
// for all of them. A file that is not a sound archive is refused whole; within
// a sound one, a game the rules refuse is left out and named, and the others
// are stored, as an upload of each file alone would have done. The panel
// imports this at its first use, so it is no part of the first screen.
import { downloadFile } from './download.js';
import { refuseIncomingGame } from './incoming_game.js';
import { errorCodeOf } from './store.js';
import { ArchiveRefusal, readZip, writeZip } from './zip.js';

export const MAX_BACKUP_GAMES = 10000;
export const MAX_BACKUP_BYTES = 64 * 1024 * 1024;
// How many names a note or question spells out before it counts the rest.
const NAMES_SHOWN = 8;

const quoted = (name) => `„${name}“`;
const groupDigits = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');

// "3 další", "5 dalších": the count of those not spelled out.
const others = (n) => `${groupDigits(n)} ${n <= 4 ? 'další' : 'dalších'}`;

function listOf(names) {
  const shown = names.slice(0, NAMES_SHOWN).map(quoted).join(', ');
  return names.length > NAMES_SHOWN ? `${shown} a ${others(names.length - NAMES_SHOWN)}` : shown;
}

function storedCount(n) {
  if (n === 1) return 'Ze zálohy je nahrána 1 hra.';
  if (n >= 2 && n <= 4) return `Ze zálohy jsou nahrány ${n} hry.`;
  return `Ze zálohy je nahráno ${groupDigits(n)} her.`;
}

// Why the whole file was refused, by the reader's reason.
function archiveRefused(file, { reason, detail }) {
  const name = quoted(file);
  const why = {
    'not-zip': `Soubor ${name} není záloha her: nahrát lze soubor ZIP, jaký stránka stahuje tlačítkem „Stáhnout všechny hry“.`,
    'too-many': `V souboru ${name} je víc než ${groupDigits(MAX_BACKUP_GAMES)} souborů, a tolik her záloha mít nemůže.`,
    compressed: `Soubor ${name} je komprimovaný. Stránka bere jen ZIP bez komprese, jaký sama stahuje; ` +
      'jednotlivé hry můžete nahrát i tlačítkem „Nahrát hru ze souboru…“.',
    encrypted: `Soubor ${name} je zašifrovaný; zálohu lze nahrát jen nezašifrovanou.`,
    unsupported: `Soubor ${name} není ZIP takový, jaký stránka stahuje.`,
    damaged: `Soubor ${name} je poškozený nebo pozměněný.`,
    duplicate: `V souboru ${name} je hra ${quoted(detail)} dvakrát a nelze poznat, která platí.`,
  }[reason] ?? `Soubor ${name} nelze přečíst.`;
  return `${why} Nic z něj nebylo nahráno.`;
}

// Why one game of the backup was left out, or null when it can be stored.
function refuseEntry({ name, bytes }, game) {
  if (name.includes('/')) return `${quoted(name)} je složka nebo leží ve složce; ze zálohy se berou jen hry mimo složky.`;
  return refuseIncomingGame(name, bytes, game);
}

function backupName(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `estranzo-hry-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}.zip`;
}

const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

export class Backup {
  // `store` is a promise of the opened store; `afterStore` runs once games have
  // been stored; `game` is a promise of the game's module, whose reader checks
  // each game (incoming_game.js).
  constructor(doc, store, afterStore, game) {
    this.store = store;
    this.afterStore = afterStore;
    this.game = game;
    this.el = (id) => doc.getElementById(id);
  }

  async download() {
    const games = await (await this.store).readAll();
    if (games.length === 0) {
      this.tell('Není uložená žádná hra, není co stáhnout.');
      return;
    }
    this.hideNote();
    downloadFile(backupName(new Date()), writeZip(games));
  }

  async restore(file) {
    if (file.size > MAX_BACKUP_BYTES) {
      this.tell(null, `Soubor ${quoted(file.name)} je na zálohu her příliš velký: má ${groupDigits(file.size)} bajtů, ` +
        `smí mít nejvýše ${MAX_BACKUP_BYTES / 1024 / 1024} MiB. Nic z něj nebylo nahráno.`);
      return;
    }
    let entries;
    try {
      entries = readZip(new Uint8Array(await file.arrayBuffer()), { maxEntries: MAX_BACKUP_GAMES });
    } catch (e) {
      this.tell(null, e instanceof ArchiveRefusal ? archiveRefused(file.name, e)
        : `Soubor ${quoted(file.name)} se nepodařilo přečíst. Nic z něj nebylo nahráno.`);
      return;
    }
    if (entries.length === 0) {
      this.tell(`V souboru ${quoted(file.name)} není žádná hra.`);
      return;
    }
    const refused = [];
    const games = [];
    for (const entry of entries) {
      const refusal = await refuseEntry(entry, this.game);
      if (refusal) refused.push(refusal.includes(quoted(entry.name)) ? refusal : `${quoted(entry.name)}: ${refusal}`);
      else games.push({ name: entry.name, bytes: entry.bytes.slice() });
    }
    let outcome = { stored: [], replaced: [], same: [], kept: [] };
    try {
      if (games.length > 0) outcome = await this.storeGames(games);
    } catch (e) {
      this.tell(null, errorCodeOf(e) === 'ENOSPC'
        ? 'Nic ze zálohy se neuložilo: úložiště prohlížeče je plné. Smažte některou uloženou hru a zkuste to znovu.'
        : 'Nic ze zálohy se neuložilo: prohlížeč hry do svého úložiště nezapsal.');
      return;
    }
    if (outcome.stored.length + outcome.replaced.length > 0) await this.afterStore();
    this.tell(this.summary(outcome), this.refusals(refused));
  }

  // The games into the store, asking once about those it holds with other bytes.
  async storeGames(games) {
    const store = await this.store;
    const present = new Map((await store.readAll()).map(({ name, bytes }) => [name, bytes]));
    const clashes = games.filter(({ name, bytes }) => present.has(name) && !sameBytes(present.get(name), bytes)).map(({ name }) => name);
    const replace = clashes.length > 0 && confirm(
      `Tyto hry už tu jsou uložené a v záloze jsou jiné: ${listOf(clashes)}.\n\n` +
      'OK: nahradit je hrami ze zálohy.\nZrušit: ponechat je, jak jsou, a nahrát jen ostatní.');
    return store.writeAll(games, new Set(replace ? clashes : []));
  }

  summary(outcome) {
    const parts = [storedCount(outcome.stored.length + outcome.replaced.length)];
    if (outcome.replaced.length) parts.push(`Nahrazeny: ${listOf(outcome.replaced)}.`);
    if (outcome.kept.length) parts.push(`Ponechány, jak byly: ${listOf(outcome.kept)}.`);
    if (outcome.same.length) parts.push(`Beze změny, stejné jako v záloze: ${listOf(outcome.same)}.`);
    return parts.join(' ');
  }

  refusals(refused) {
    if (refused.length === 0) return null;
    const shown = refused.slice(0, NAMES_SHOWN).join(' ');
    const more = refused.length > NAMES_SHOWN ? ` A ještě ${others(refused.length - NAMES_SHOWN)}.` : '';
    return `Nenahráno: ${shown}${more}`;
  }

  // The note under the buttons: what was done, and in red what was not.
  tell(done, notDone = null) {
    const note = this.el('backup-note');
    note.replaceChildren();
    if (done) note.append(done);
    if (notDone) {
      const refusal = note.ownerDocument.createElement('span');
      refusal.className = 'warning';
      refusal.textContent = notDone;
      note.append(...(done ? [' '] : []), refusal);
    }
    note.hidden = false;
  }

  hideNote() {
    this.el('backup-note').hidden = true;
  }
}
