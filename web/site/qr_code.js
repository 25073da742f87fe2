// A QR code drawn on a canvas: byte mode, error correction M (L where M no
// longer fits), by the pinned uqr encoder copied into the site. Dark modules
// on white with the four-module quiet zone that readers need, each module a
// whole number of pixels so that no edge is blurred.
import { encode } from './uqr.js';

const QUIET_ZONE = 4;
const TARGET_PIXELS = 264;

function encodeBytes(bytes) {
  for (const ecc of ['M', 'L']) {
    try {
      return encode(bytes, { ecc, border: QUIET_ZONE });
    } catch (e) {
      if (!(e instanceof RangeError)) throw e;
    }
  }
  return null;
}

// Draws `text` (its UTF-8) on `canvas`; false when it is too long for any QR code.
export function drawQrCode(canvas, text) {
  const code = encodeBytes(Array.from(new TextEncoder().encode(text)));
  if (!code) return false;
  const modules = code.size;
  const scale = Math.max(2, Math.floor(TARGET_PIXELS / modules));
  canvas.width = canvas.height = modules * scale;
  canvas.dataset.version = code.version;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#000';
  code.data.forEach((row, y) => row.forEach((dark, x) => {
    if (dark) context.fillRect(x * scale, y * scale, scale, scale);
  }));
  return true;
}
