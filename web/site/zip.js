// The backup of all saved games as one ZIP file with its entries stored, not
// compressed: any desktop unpacks it into the games' own files, each as the
// terminal program reads it. The reader takes what the writer writes, or the
// same made by another tool, and refuses everything else, since the file comes
// from anywhere: a refusal is an ArchiveRefusal whose `reason` says why.

const LOCAL_HEADER = 0x04034b50;
const CENTRAL_HEADER = 0x02014b50;
const END_OF_DIRECTORY = 0x06054b50;
const LOCAL_HEADER_SIZE = 30;
const CENTRAL_HEADER_SIZE = 46;
const END_SIZE = 22;
const MAX_COMMENT = 0xffff;
const UTF8_NAMES = 0x0800;
const STORED = 0;
const VERSION_NEEDED = 20;
// Made on Unix, so that an unpacked game is readable as rw-r--r--.
const MADE_BY_UNIX = (3 << 8) | VERSION_NEEDED;
const UNIX_FILE_MODE = 0o100644;

export class ArchiveRefusal extends Error {
  // `reason`: 'not-zip', 'too-many', 'compressed', 'encrypted', 'unsupported',
  // 'damaged' (a wrong checksum or sizes), 'duplicate' (a name twice: the
  // name is the `detail`).
  constructor(reason, detail) {
    super(`${reason}: ${detail}`);
    this.reason = reason;
    this.detail = detail;
    this.name = 'ArchiveRefusal';
  }
}

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// Date and time as the format keeps them: local time, two-second steps, from 1980.
function dosDateTime(date) {
  const year = Math.min(Math.max(date.getFullYear(), 1980), 2107);
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// `files`: [{ name, bytes }], names as they are to be unpacked. The archive's bytes.
export function writeZip(files, when = new Date()) {
  const encoder = new TextEncoder();
  const stamp = dosDateTime(when);
  const entries = files.map(({ name, bytes }) => ({ name: encoder.encode(name), bytes, crc: crc32(bytes) }));
  const localSize = entries.reduce((sum, e) => sum + LOCAL_HEADER_SIZE + e.name.length + e.bytes.length, 0);
  const centralSize = entries.reduce((sum, e) => sum + CENTRAL_HEADER_SIZE + e.name.length, 0);
  const out = new Uint8Array(localSize + centralSize + END_SIZE);
  const view = new DataView(out.buffer);
  let at = 0;
  const u16 = (value) => { view.setUint16(at, value, true); at += 2; };
  const u32 = (value) => { view.setUint32(at, value, true); at += 4; };
  const put = (bytes) => { out.set(bytes, at); at += bytes.length; };
  // The fields both headers share, from the version needed to the name's length.
  const common = (e) => {
    u16(VERSION_NEEDED); u16(UTF8_NAMES); u16(STORED); u16(stamp.time); u16(stamp.date);
    u32(e.crc); u32(e.bytes.length); u32(e.bytes.length); u16(e.name.length);
  };
  for (const e of entries) {
    e.offset = at;
    u32(LOCAL_HEADER); common(e); u16(0); put(e.name); put(e.bytes);
  }
  for (const e of entries) {
    u32(CENTRAL_HEADER); u16(MADE_BY_UNIX); common(e);
    u16(0); u16(0); u16(0); u16(0); u32(UNIX_FILE_MODE * 0x10000); u32(e.offset);
    put(e.name);
  }
  u32(END_OF_DIRECTORY); u16(0); u16(0); u16(entries.length); u16(entries.length);
  u32(centralSize); u32(localSize); u16(0);
  return out;
}

// The end record: the last one whose comment runs exactly to the end of the file.
function findEnd(view) {
  const last = view.byteLength - END_SIZE;
  for (let at = last; at >= 0 && at >= last - MAX_COMMENT; --at) {
    if (view.getUint32(at, true) === END_OF_DIRECTORY && at + END_SIZE + view.getUint16(at + 20, true) === view.byteLength) return at;
  }
  throw new ArchiveRefusal('not-zip', 'no end of the central directory');
}

// `bytes`: the whole file. At most `maxEntries` entries. The entries as
// [{ name, bytes }] in the archive's order, the bytes views into `bytes`;
// names are decoded but not judged (a folder's ends with '/').
export function readZip(bytes, { maxEntries }) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = findEnd(view);
  const count = view.getUint16(end + 10, true);
  const centralSize = view.getUint32(end + 12, true);
  const centralStart = view.getUint32(end + 16, true);
  if (view.getUint16(end + 4, true) !== 0 || view.getUint16(end + 6, true) !== 0 || view.getUint16(end + 8, true) !== count) {
    throw new ArchiveRefusal('unsupported', 'split over several disks');
  }
  if (count > maxEntries) throw new ArchiveRefusal('too-many', `${count} entries`);
  // ZIP64 marks its sizes 0xFFFF... and puts the real ones elsewhere; nothing of it fits here.
  if (centralStart + centralSize !== end) throw new ArchiveRefusal('unsupported', 'the central directory does not end where the end record starts');

  const decoder = new TextDecoder('utf-8', { fatal: true });
  const names = new Set();
  const entries = [];
  let central = centralStart;
  // The entries lie one after another from the start, with nothing between them or before the directory.
  let local = 0;
  for (let i = 0; i < count; ++i) {
    if (central + CENTRAL_HEADER_SIZE > end || view.getUint32(central, true) !== CENTRAL_HEADER) {
      throw new ArchiveRefusal('damaged', `entry ${i}: no directory header`);
    }
    const flags = view.getUint16(central + 8, true);
    const method = view.getUint16(central + 10, true);
    const crc = view.getUint32(central + 16, true);
    const packed = view.getUint32(central + 20, true);
    const size = view.getUint32(central + 24, true);
    const nameLength = view.getUint16(central + 28, true);
    const extraLength = view.getUint16(central + 30, true);
    const commentLength = view.getUint16(central + 32, true);
    const disk = view.getUint16(central + 34, true);
    const offset = view.getUint32(central + 42, true);
    const next = central + CENTRAL_HEADER_SIZE + nameLength + extraLength + commentLength;
    if (next > end) throw new ArchiveRefusal('damaged', `entry ${i}: directory header past its end`);
    const rawName = bytes.subarray(central + CENTRAL_HEADER_SIZE, central + CENTRAL_HEADER_SIZE + nameLength);
    if (flags & 0x0001) throw new ArchiveRefusal('encrypted', `entry ${i}`);
    if (method !== STORED) throw new ArchiveRefusal('compressed', `entry ${i}: method ${method}`);
    // Bit 3 puts the sizes after the data; bit 11 (UTF-8 names) is the one the writer sets.
    if (flags & ~UTF8_NAMES) throw new ArchiveRefusal('unsupported', `entry ${i}: flags ${flags.toString(16)}`);
    if (packed !== size || disk !== 0) throw new ArchiveRefusal('damaged', `entry ${i}: sizes or disk`);
    if (offset !== local) throw new ArchiveRefusal('damaged', `entry ${i}: at ${offset}, not ${local}`);

    if (local + LOCAL_HEADER_SIZE > centralStart || view.getUint32(local, true) !== LOCAL_HEADER) {
      throw new ArchiveRefusal('damaged', `entry ${i}: no local header`);
    }
    const localNameLength = view.getUint16(local + 26, true);
    const dataStart = local + LOCAL_HEADER_SIZE + localNameLength + view.getUint16(local + 28, true);
    const dataEnd = dataStart + size;
    if (dataEnd > centralStart) throw new ArchiveRefusal('damaged', `entry ${i}: data past the directory`);
    const sameAsCentral = view.getUint16(local + 6, true) === flags && view.getUint16(local + 8, true) === method &&
      view.getUint32(local + 14, true) === crc && view.getUint32(local + 18, true) === packed &&
      view.getUint32(local + 22, true) === size && localNameLength === nameLength &&
      bytes.subarray(local + LOCAL_HEADER_SIZE, local + LOCAL_HEADER_SIZE + nameLength).every((b, k) => b === rawName[k]);
    if (!sameAsCentral) throw new ArchiveRefusal('damaged', `entry ${i}: local header differs from the directory`);

    let name;
    try {
      name = decoder.decode(rawName);
    } catch {
      throw new ArchiveRefusal('unsupported', `entry ${i}: name not UTF-8`);
    }
    const data = bytes.subarray(dataStart, dataEnd);
    if (crc32(data) !== crc) throw new ArchiveRefusal('damaged', `entry ${i}: checksum`);
    if (names.has(name)) throw new ArchiveRefusal('duplicate', name);
    names.add(name);
    entries.push({ name, bytes: data });
    central = next;
    local = dataEnd;
  }
  if (central !== end || local !== centralStart) throw new ArchiveRefusal('damaged', 'bytes outside the entries');
  return entries;
}
