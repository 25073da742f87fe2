// A saved game carried in a link to the page: the page's address, then the
// fragment `#game=BYTES&name=NAME&check=CRC`, BYTES the file's exact bytes in
// base64url without padding (RFC 4648, section 5), NAME the game's name as
// percent-encoded UTF-8 and CRC the CRC-32 of the bytes in eight lowercase hex
// digits. The check comes last, so a link cut anywhere loses it or some of its
// digits, and a character changed in the bytes changes at most 6 bits, which
// CRC-32 always notices. A fragment never reaches a server. The terminal
// program's --help and manual page give the shell command that makes the file
// from such a link; keep the two in step with this.
import { MAX_UPLOAD_BYTES, refuseName, refuseSize } from './names.js';
import { crc32 } from './zip.js';

const BASE64URL = /^[A-Za-z0-9_-]*$/;
const CHECK = /^[0-9a-f]{8}$/;
const checkOf = (bytes) => crc32(bytes).toString(16).padStart(8, '0');
// Enough characters for the largest game an upload may bring.
const MAX_GAME_CHARACTERS = Math.ceil((MAX_UPLOAD_BYTES * 4) / 3);

// The page's own address: no query, no fragment.
export function pageAddress(location) {
  return location.origin + location.pathname;
}

export function encodeBase64Url(bytes) {
  let binary = '';
  // In slices: a 64 KiB game as one argument list is more than some engines take.
  for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes, or null for text that is not the canonical base64url of any
// bytes: a foreign character, a length no encoding has, or stray bits at the end.
export function decodeBase64Url(text) {
  if (!BASE64URL.test(text) || text.length % 4 === 1) return null;
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
  const bytes = Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
  return encodeBase64Url(bytes) === text ? bytes : null;
}

// Every character of the name but letters, digits and - _ . ~ percent-encoded:
// a quote would end the shell's quoting of the link, a bracket a messenger's link.
const encodeName = (name) => encodeURIComponent(name).replace(/[!'()*]/g, (ch) => `%${ch.charCodeAt(0).toString(16).toUpperCase()}`);

export function makeLink(address, name, bytes) {
  return `${address}#game=${encodeBase64Url(bytes)}&name=${encodeName(name)}&check=${checkOf(bytes)}`;
}

// Whether a fragment (with or without its '#') is meant to carry a game.
export function carriesGame(fragment) {
  return fragment.replace(/^#/, '').split('&').some((part) => part === 'game' || part.startsWith('game='));
}

const BROKEN = 'Odkaz na hru je poškozený nebo neúplný, hru z něj nelze převzít. ' +
  'Požádejte o nový odkaz, nebo si hru přeneste jako soubor.';

// The game a fragment carries, as { name, bytes }, or { refusal } saying in
// Czech why it is not taken. The bytes are those the link was made of; whether
// they are a game is for the incoming check (incoming_game.js).
export function readLink(fragment) {
  const fields = new Map();
  for (const part of fragment.replace(/^#/, '').split('&')) {
    const at = part.indexOf('=');
    const key = at < 0 ? part : part.slice(0, at);
    if (fields.has(key) || !['game', 'name', 'check'].includes(key)) return { refusal: BROKEN };
    fields.set(key, at < 0 ? null : part.slice(at + 1));
  }
  const game = fields.get('game');
  const encodedName = fields.get('name');
  const check = fields.get('check');
  if (game == null || encodedName == null || !CHECK.test(check ?? '')) return { refusal: BROKEN };
  let name;
  try {
    name = decodeURIComponent(encodedName);
  } catch {
    return { refusal: BROKEN };
  }
  // The size first, so that a huge link is refused before it is decoded.
  if (game.length > MAX_GAME_CHARACTERS + 4) {
    return { refusal: refuseName(name) ?? refuseSize(name, Math.floor((game.length * 3) / 4)) ?? BROKEN };
  }
  const bytes = decodeBase64Url(game);
  return bytes && checkOf(bytes) === check ? { name, bytes } : { refusal: BROKEN };
}
