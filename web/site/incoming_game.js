// The one check of a game that comes from outside (an upload, a backup's
// entry, a link) before it is stored: the name and the size (names.js), then
// the bytes, read by the game's own reader (web/saved_game_check.cpp) as its
// load reads them, so that no copy of the format's rules lives here. Imported
// at the first such game, so it is no part of the first screen.
import { refuseName, refuseSize } from './names.js';

// The item (1-12) at which the reader fails on the bytes, 0 when all twelve
// read. `game` is a promise of the game's loaded module; the reader never
// waits, so it may run while the game is suspended in a wait for a key.
async function failedItem(game, bytes) {
  const module = await game;
  const at = module._malloc(bytes.length + 1);
  try {
    module.HEAPU8.set(bytes, at);
    return module._estranzoFailedSavedGameItem(at, bytes.length);
  } finally {
    module._free(at);
  }
}

// Why the game cannot be stored, or null when it can.
export async function refuseIncomingGame(name, bytes, game) {
  const refusal = refuseName(name) ?? refuseSize(name, bytes.length);
  if (refusal) return refusal;
  let item;
  try {
    item = await failedItem(game, bytes);
  } catch {
    return `Hru „${name}“ nelze zkontrolovat: hra se na stránce nenačetla. Načtěte stránku znovu.`;
  }
  if (item === 0) return null;
  const why = bytes.length ? `položka ${item} z 12 se v něm nedá přečíst` : 'je prázdný';
  return `Soubor „${name}“ nevypadá jako uložená hra: ${why}, hra by ho volbou 9 neotevřela.`;
}
