// A game that came in the page's address (share_link.js), offered in the
// panel under a name the player confirms: the link's own, or a free one when
// a stored game has it. Nothing is stored until the player says so, and a
// stored game is replaced only when they say that too. Imported only when an
// address carries a game.
import { refuseIncomingGame } from './incoming_game.js';
import { refuseName } from './names.js';
import { carriesGame, readLink } from './share_link.js';
import { errorCodeOf } from './store.js';
import { useShareStyle } from './share_style.js';

const MAX_NAME_BYTES = 255;
const utf8Length = (text) => new TextEncoder().encode(text).length;

// `name`, or when the store has it, "name (2)", "name (3)"... cut to fit a
// name's bytes, and one the game can type.
export function freeName(name, taken) {
  if (!taken.includes(name)) return name;
  for (let n = 2; ; ++n) {
    const suffix = ` (${n})`;
    let stem = name;
    while (stem && utf8Length(stem + suffix) > MAX_NAME_BYTES) stem = [...stem].slice(0, -1).join('');
    const candidate = stem.trimEnd() + suffix;
    if (!taken.includes(candidate) && refuseName(candidate) === null) return candidate;
  }
}

// The game the address carries, if any, offered in `offers`; the fragment
// leaves the address at once, so that a reload does not offer it again.
// `stored` runs once the player has stored it, `afterAction` after each answer;
// `game` is a promise of the game's module, whose reader checks the bytes.
export async function offerGameFromAddress({ doc, win, store, game, offers, stored, afterAction }) {
  const fragment = win.location.hash;
  if (!carriesGame(fragment)) return;
  win.history.replaceState(win.history.state, '', win.location.pathname + win.location.search);
  useShareStyle(doc);
  const found = readLink(fragment);
  const refusal = found.refusal ?? await refuseIncomingGame(found.name, found.bytes, game);
  if (refusal) {
    offers.prepend(notice(doc, refusal, 'warning', 'alert'));
    return;
  }
  const names = await (await store).names().catch(() => []);
  const offer = new Offer(doc, store, found, freeName(found.name, names), { stored, afterAction }).element;
  offers.prepend(offer);
  // In view, as on a phone, where the panel is below the screen; the focus stays where it is.
  offer.scrollIntoView({ block: 'nearest' });
}

function notice(doc, text, className, role) {
  const note = doc.createElement('p');
  note.className = `link-note ${className}`;
  note.setAttribute('role', role);
  note.textContent = text;
  return note;
}

class Offer {
  constructor(doc, store, { name, bytes }, proposed, { stored, afterAction }) {
    this.doc = doc;
    this.store = store;
    this.bytes = bytes;
    this.stored = stored;
    this.afterAction = afterAction;
    const element = doc.createElement('form');
    element.className = 'link-offer';
    element.setAttribute('aria-label', `Hra z odkazu: „${name}“`);
    const what = doc.createElement('p');
    what.textContent = `Odkaz přináší uloženou hru „${name}“ (${bytes.length} B).` +
      (proposed === name ? '' : ' Hra tohoto jména už tu je uložena, proto je navržen jiný název.');
    const label = doc.createElement('label');
    label.textContent = 'Uložit pod názvem ';
    this.field = doc.createElement('input');
    this.field.type = 'text';
    this.field.name = 'name';
    this.field.value = proposed;
    this.field.spellcheck = false;
    label.append(this.field);
    const keep = doc.createElement('button');
    keep.type = 'submit';
    keep.className = 'keep';
    keep.textContent = 'Uložit hru';
    const discard = doc.createElement('button');
    discard.type = 'button';
    discard.className = 'discard';
    discard.textContent = 'Zahodit';
    this.note = doc.createElement('p');
    this.note.className = 'warning';
    this.note.setAttribute('role', 'alert');
    this.note.hidden = true;
    const buttons = doc.createElement('p');
    buttons.className = 'actions';
    buttons.append(keep, discard);
    element.append(what, label, buttons, this.note);
    element.addEventListener('submit', (event) => {
      event.preventDefault();
      this.act(() => this.keep());
    });
    discard.addEventListener('click', () => this.act(async () => element.remove()));
    this.element = element;
  }

  async act(action) {
    // One at a time: a second click while a question is open does nothing.
    if (this.busy) return;
    this.busy = true;
    try {
      await action();
    } finally {
      this.busy = false;
      this.afterAction();
    }
  }

  say(text) {
    this.note.textContent = text;
    this.note.hidden = false;
  }

  async keep() {
    const name = this.field.value;
    // The bytes passed the incoming check when they were offered.
    const refusal = refuseName(name);
    if (refusal) {
      this.say(refusal);
      return;
    }
    const store = await this.store;
    // Asked now, not when the offer was made: another tab may have saved since.
    if ((await store.names()).includes(name) && !confirm(`Hra „${name}“ už je uložena. Nahradit ji hrou z odkazu?`)) return;
    try {
      await store.write(name, this.bytes);
    } catch (e) {
      this.say(errorCodeOf(e) === 'ENOSPC'
        ? `Hru „${name}“ se nepodařilo uložit: úložiště prohlížeče je plné. Smažte některou uloženou hru a zkuste to znovu.`
        : `Hru „${name}“ se nepodařilo uložit: prohlížeč ji do svého úložiště nezapsal.`);
      return;
    }
    this.element.replaceWith(notice(this.doc, `Hra „${name}“ z odkazu je uložena; ve hře ji otevřete volbou 9.`, 'hint', 'status'));
    await this.stored();
  }
}
