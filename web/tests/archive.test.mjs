// The backup's archive in node: what the writer makes, a desktop's unzip
// unpacks as the same files; the reader takes that and a stored archive made
// by zip, and refuses, with its reason, every other file it could be handed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, statSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { importSiteModule } from './site_module.mjs';

const { ArchiveRefusal, crc32, readZip, writeZip } = await importSiteModule('zip.js');

const bytes = (text) => new TextEncoder().encode(text);
const GAMES = [
  { name: 'hra', bytes: bytes('1,0,0,0,0,0,0,0,0,47000,"vesnice",0\r\n') },
  { name: 'žluťoučký kůň', bytes: Uint8Array.from([0x22, 0x6d, 0xd8, 0x73, 0x74, 0x6f, 0x22, 0x0d, 0x0a]) },
  { name: 'prázdná', bytes: new Uint8Array(0) },
  { name: 'všechny bajty', bytes: Uint8Array.from({ length: 256 }, (_, i) => i) },
];
const LIMITS = { maxEntries: 100 };

const plain = (entries) => entries.map(({ name, bytes: b }) => ({ name, bytes: [...b] }));

function has(tool) {
  try {
    execFileSync(tool, ['-v'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}
const desktopTools = has('unzip') && has('zip') ? false : 'needs Info-ZIP zip and unzip';
const UTF8 = { ...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' };

test('crc32 is the checksum zip files carry', () => {
  assert.equal(crc32(bytes('123456789')), 0xcbf43926);
  assert.equal(crc32(new Uint8Array(0)), 0);
});

test('an archive written is read back with the same names, bytes and order', () => {
  assert.deepEqual(plain(readZip(writeZip(GAMES), LIMITS)), plain(GAMES));
  assert.deepEqual(readZip(writeZip([]), LIMITS), []);
});

describe('a desktop\'s zip tools and the archive', { skip: desktopTools }, () => {
  test('unzip checks and unpacks what the writer made into the same files, readable by their owner and others', () => {
    const folder = mkdtempSync(join(tmpdir(), 'estranzo-archive-'));
    const file = join(folder, 'hry.zip');
    writeFileSync(file, writeZip(GAMES, new Date(2024, 4, 17, 13, 45, 10)));
    execFileSync('unzip', ['-tq', file], { env: UTF8 });
    assert.deepEqual(execFileSync('unzip', ['-Z1', file], { env: UTF8, encoding: 'utf8' }).trim().split('\n'), GAMES.map((g) => g.name));
    const out = join(folder, 'out');
    execFileSync('unzip', ['-q', file, '-d', out], { env: UTF8 });
    for (const game of GAMES) {
      assert.deepEqual([...readFileSync(join(out, game.name))], [...game.bytes], game.name);
      assert.equal(statSync(join(out, game.name)).mode & 0o777, 0o644, game.name);
    }
    assert.match(execFileSync('zipinfo', [file], { env: UTF8, encoding: 'utf8' }), /24-May-17 13:45/);
  });

  test('a stored archive that zip made is read, folders and all; a compressed one is refused', () => {
    const folder = mkdtempSync(join(tmpdir(), 'estranzo-archive-'));
    mkdirSync(join(folder, 'hry'));
    writeFileSync(join(folder, 'a'), 'jedna');
    writeFileSync(join(folder, 'hry', 'b'), 'dvě');
    writeFileSync(join(folder, 'ž'), 'a'.repeat(1000));
    execFileSync('zip', ['-q', '-0', '-r', 'stored.zip', 'a', 'hry', 'ž'], { cwd: folder, env: UTF8 });
    const entries = readZip(readFileSync(join(folder, 'stored.zip')), LIMITS);
    assert.deepEqual(entries.map((e) => e.name), ['a', 'hry/', 'hry/b', 'ž']);
    assert.equal(Buffer.from(entries[2].bytes).toString(), 'dvě');
    assert.equal(entries[3].bytes.length, 1000);

    execFileSync('zip', ['-q', '-9', 'deflated.zip', 'ž'], { cwd: folder, env: UTF8 });
    assert.throws(() => readZip(readFileSync(join(folder, 'deflated.zip')), LIMITS), { reason: 'compressed' });
  });
});

// Offsets in a one-entry archive of the writer: the local header at 0, its
// name at 30; the directory header after the data; the end record last.
const ONE = { name: 'hra', bytes: bytes('abc') };
const LOCAL = 0;
const DATA = 30 + 3;
const CENTRAL = DATA + 3;
const END = CENTRAL + 46 + 3;

function archiveWith(change, entries = [ONE]) {
  const archive = writeZip(entries);
  change(archive, new DataView(archive.buffer));
  return archive;
}
// A field set in both headers: `local` and `central` are its offsets in each.
const both = (local, central, set) => (a, v) => { set(v, LOCAL + local); set(v, CENTRAL + central); };
const u16 = (value) => (v, at) => v.setUint16(at, value, true);
const u32 = (value) => (v, at) => v.setUint32(at, value, true);

test('files that are not sound stored archives are refused whole, each with its reason', () => {
  const cases = [
    ['a saved game chosen by mistake', bytes('0,0,0,0,0,0,0,0,0,50000,"vesnice",0\r\n'), 'not-zip'],
    ['an empty file', new Uint8Array(0), 'not-zip'],
    ['the last byte cut off', writeZip([ONE]).subarray(0, END + 21), 'not-zip'],
    ['a byte after the end', Uint8Array.from([...writeZip([ONE]), 0]), 'not-zip'],
    ['a byte of a game changed', archiveWith((a) => { a[DATA + 1] ^= 1; }), 'damaged'],
    ['the checksum changed in both headers', archiveWith(both(14, 16, u32(12345))), 'damaged'],
    ['the checksum changed in the directory only', archiveWith((a, v) => v.setUint32(CENTRAL + 16, 1, true)), 'damaged'],
    ['compressed', archiveWith(both(8, 10, u16(8))), 'compressed'],
    ['encrypted', archiveWith(both(6, 8, u16(0x0801))), 'encrypted'],
    ['sizes after the data', archiveWith(both(6, 8, u16(0x0808))), 'unsupported'],
    ['the local header names another game', archiveWith((a) => { a[30] = 0x48; }), 'damaged'],
    ['packed and unpacked sizes differ', archiveWith(both(18, 20, u32(2))), 'damaged'],
    ['an entry longer than the file', archiveWith(both(18, 20, u32(0x7fffffff)), [ONE]), 'damaged'],
    ['a name that is not UTF-8', archiveWith((a) => { a[30] = 0xff; a[CENTRAL + 46] = 0xff; }), 'unsupported'],
    ['bytes before the first entry', Uint8Array.from([0x4d, 0x5a, ...writeZip([ONE])]), 'unsupported'],
    ['split over disks', archiveWith((a, v) => v.setUint16(END + 4, 1, true)), 'unsupported'],
    ['ZIP64 marks instead of sizes', archiveWith((a, v) => v.setUint32(END + 12, 0xffffffff, true)), 'unsupported'],
    ['the end counts an entry the directory lacks', archiveWith((a, v) => { v.setUint16(END + 8, 2, true); v.setUint16(END + 10, 2, true); }), 'damaged'],
    ['a name twice', writeZip([ONE, ONE]), 'duplicate'],
    ['more entries than a backup may have', writeZip(Array.from({ length: 4 }, (_, i) => ({ name: `h${i}`, bytes: bytes('x') }))), 'too-many'],
  ];
  for (const [what, archive, reason] of cases) {
    assert.throws(() => readZip(archive, { maxEntries: 3 }), (e) => e instanceof ArchiveRefusal && e.reason === reason, what);
  }
});

test('two entries sharing one game\'s bytes are refused', () => {
  const archive = writeZip([ONE, { name: 'druhá', bytes: bytes('abc') }]);
  const view = new DataView(archive.buffer);
  const secondCentral = view.getUint32(archive.length - 6, true) + 46 + 3;
  view.setUint32(secondCentral + 42, 0, true);
  assert.throws(() => readZip(archive, LIMITS), { reason: 'damaged' });
});

// A small fixed sequence, so a failure can be replayed.
function* randomNumbers(seed) {
  let x = seed;
  for (;;) {
    x ^= x << 13; x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5; x >>>= 0;
    yield x;
  }
}

test('a damaged archive, however damaged, is refused as such or read whole, never anything else', () => {
  const good = writeZip(GAMES);
  const random = randomNumbers(0x2545f491);
  const next = (n) => random.next().value % n;
  for (let round = 0; round < 3000; ++round) {
    const archive = round % 5 === 0 ? good.slice(0, next(good.length)) : good.slice();
    for (let k = 1 + next(3); k > 0 && archive.length; --k) archive[next(archive.length)] = next(256);
    let entries;
    try {
      entries = readZip(archive, LIMITS);
    } catch (e) {
      assert.ok(e instanceof ArchiveRefusal, `round ${round}: ${e}`);
      continue;
    }
    // Read whole: only a change of what the checks do not cover (a date, a name's bytes in both headers).
    assert.equal(entries.length, GAMES.length, `round ${round}`);
    assert.equal(new Set(entries.map((e) => e.name)).size, entries.length, `round ${round}`);
    entries.forEach((e, i) => assert.deepEqual([...e.bytes], [...GAMES[i].bytes], `round ${round}`));
  }
});
