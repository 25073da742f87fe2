// Which files the panel takes as saved games: the names the terminal game could
// have saved under (typed at its prompt, in code page 852, one file name of at
// most 255 bytes) and a size fit for a saved game, which is a line of tens of
// bytes. Each refusal is a sentence for the player.

export const MAX_UPLOAD_BYTES = 64 * 1024;
const MAX_NAME_BYTES = 255;

// The characters the game's prompt can type: printable ASCII and the upper half
// of code page 852 (the table of terminal/cp852.h).
const CP852_HIGH_HALF =
  '\u00c7\u00fc\u00e9\u00e2\u00e4\u016f\u0107\u00e7\u0142\u00eb\u0150\u0151\u00ee\u0179\u00c4\u0106' +
  '\u00c9\u0139\u013a\u00f4\u00f6\u013d\u013e\u015a\u015b\u00d6\u00dc\u0164\u0165\u0141\u00d7\u010d' +
  '\u00e1\u00ed\u00f3\u00fa\u0104\u0105\u017d\u017e\u0118\u0119\u00ac\u017a\u010c\u015f\u00ab\u00bb' +
  '\u2591\u2592\u2593\u2502\u2524\u00c1\u00c2\u011a\u015e\u2563\u2551\u2557\u255d\u017b\u017c\u2510' +
  '\u2514\u2534\u252c\u251c\u2500\u253c\u0102\u0103\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u00a4' +
  '\u0111\u0110\u010e\u00cb\u010f\u0147\u00cd\u00ce\u011b\u2518\u250c\u2588\u2584\u0162\u016e\u2580' +
  '\u00d3\u00df\u00d4\u0143\u0144\u0148\u0160\u0161\u0154\u00da\u0155\u0170\u00fd\u00dd\u0163\u00b4' +
  '\u00ad\u02dd\u02db\u02c7\u02d8\u00a7\u00f7\u00b8\u00b0\u00a8\u02d9\u0171\u0158\u0159\u25a0\u00a0';
const TYPEABLE = new Set(CP852_HIGH_HALF);

// The save's temporary files (the names of files/posix_new_file.cpp).
const TEMPORARY = /^\.estranzo-[A-Za-z0-9]{6}$/;

export function isTemporaryName(name) {
  return TEMPORARY.test(name);
}

const utf8Length = (text) => new TextEncoder().encode(text).length;

// The prompt reads a name as typed, or in double quotes when it starts or ends
// with a blank, holds a comma or starts with a quote; a quoted name holds no quote.
function typeableAtPrompt(name) {
  const plain = !name.startsWith(' ') && !name.endsWith(' ') && !name.includes(',') && !name.startsWith('"');
  return plain || !name.includes('"');
}

// Why `name` cannot be a saved game's name, or null when it can.
export function refuseName(name) {
  if (name.trim() === '') return 'Název hry nesmí být prázdný ani se skládat jen z mezer.';
  if (name === '.' || name === '..') return `Název „${name}“ označuje složku, ne soubor. Zvolte jiný.`;
  if (name.includes('/')) return `Název „${name}“ obsahuje lomítko (/); to v názvu souboru být nesmí.`;
  if (/[\u0000-\u001f\u007f]/.test(name)) return 'Název hry nesmí obsahovat konec řádku ani jiné řídicí znaky.';
  const bytes = utf8Length(name);
  if (bytes > MAX_NAME_BYTES) return `Název hry je příliš dlouhý: má ${bytes} bajtů, smí mít nejvýše ${MAX_NAME_BYTES}.`;
  const foreign = [...name].find((ch) => ch > '\u007e' && !TYPEABLE.has(ch));
  if (foreign) return `Znak „${foreign}“ ve hře napsat nelze, hru by pak nešlo otevřít. Zvolte jiný název.`;
  if (!typeableAtPrompt(name)) return 'Takový název ve hře zadat nelze: název s čárkou nebo s mezerou na začátku či na konci se píše v uvozovkách, a pak sám uvozovky obsahovat nesmí.';
  if (isTemporaryName(name)) return `Název „${name}“ patří dočasným souborům hry. Zvolte jiný.`;
  return null;
}

const groupDigits = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');

// Why a file of `size` bytes cannot be uploaded, or null when it can.
export function refuseSize(name, size) {
  if (size <= MAX_UPLOAD_BYTES) return null;
  return `Soubor „${name}“ nevypadá jako uložená hra: má ${groupDigits(size)} bajtů, ` +
    `kdežto uložená hra má jen desítky bajtů. Nahrát lze soubor nejvýše ${MAX_UPLOAD_BYTES / 1024} KiB.`;
}
