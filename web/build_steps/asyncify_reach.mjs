// The functions that can be on the stack when the game waits for the page:
// those that call, directly or through the table, an import that suspends the
// module. Only they need Asyncify's instrumentation. Asyncify's own analysis
// takes every indirect call, and with -fexceptions every call made through an
// invoke_* import, as able to reach anything, so it instruments nearly the
// whole module; here an invoke of a constant table slot reaches that slot's
// function, and any other indirect call the table's functions of its type.
//
// node asyncify_reach.mjs MODULE.wat ADVICE.txt LIST.txt
//   MODULE.wat: wasm-dis of the module linked with -sASYNCIFY_ONLY naming no
//   function (optimised, not instrumented, with names); ADVICE.txt: that
//   link's -sASYNCIFY_ADVISE output, whose "is an import that can change the
//   state" lines name the imports that suspend. Writes LIST.txt, one name a
//   line, for -sASYNCIFY_ONLY=@LIST.txt, and LIST.txt.names, the same names
//   as wasm-dis writes them.
// node asyncify_reach.mjs --check LINKED.wat LIST.txt.names
//   Fails unless every function named was instrumented in LINKED.wat, the
//   module linked with that list and with names: a name that emcc or binaryen
//   read otherwise would leave a function that waits uninstrumented.
import { readFileSync, writeFileSync } from 'node:fs';

if (process.argv[2] === '--check') {
  const [watPath, namesPath] = process.argv.slice(3);
  const wat = readFileSync(watPath, 'utf8');
  // The global that Asyncify's state is kept in, as asyncify_stop_unwind sets it.
  const getter = /\n \(func \$asyncify_stop_unwind\n\s+\(global\.set \$([^\s)]+)\n/.exec(wat);
  if (!getter) {
    console.error(`${watPath}: no asyncify_stop_unwind`);
    process.exit(1);
  }
  const bodies = new Map(wat.split('\n (func $').slice(1).map((body) => [body.slice(0, body.search(/[\s)]/)), body]));
  const missed = readFileSync(namesPath, 'utf8').split('\n').filter(Boolean)
    .filter((name) => !bodies.get(name)?.includes(`global.get $${getter[1]})`));
  if (missed.length) {
    console.error(`${watPath}: not instrumented, though they can be on the stack in a wait:\n${missed.join('\n')}`);
    process.exit(1);
  }
  process.exit(0);
}

const [watPath, advicePath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error('usage: node asyncify_reach.mjs MODULE.wat ADVICE.txt LIST.txt | --check LINKED.wat LIST.txt.names');
  process.exit(2);
}

// wasm-dis writes a name's other characters as \xx (hex of each UTF-8 byte).
const unescape = (name) => Buffer.from(name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))), 'latin1').toString('utf8');

const suspending = new Set();
for (const line of readFileSync(advicePath, 'utf8').split('\n')) {
  const match = /^\[asyncify\] (\S+) is an import that can change the state$/.exec(line);
  // The invokes are resolved below, by what they call.
  if (match && !/^(legalimport\$)?invoke_/.test(match[1])) suspending.add(match[1]);
}
if (suspending.size === 0) {
  console.error(`${advicePath}: names no import that suspends`);
  process.exit(1);
}

// Functions of the C and C++ runtimes whose indirect calls stay in the
// runtimes: stdio's read and write hooks and printf's argument fetch, the new
// and terminate handlers (the game sets none), the casts and catches through
// type_info's virtual functions, and libc++'s own error categories. Their
// targets have the types of some of the game's functions, which would
// otherwise make every allocation, format and catch a possible wait.
const STAYS_IN_RUNTIME = new Set([
  '__shgetc', 'out', 'snprintf', 'printf_core', 'pop_arg',
  'operator new(unsigned long)', 'std::__2::__libcpp_allocate(unsigned long, unsigned long)', 'std::terminate()',
  '__dynamic_cast', '__cxa_can_catch',
  '__cxxabiv1::__class_type_info::can_catch(__cxxabiv1::__shim_type_info const*, void*&) const',
  '__cxxabiv1::__si_class_type_info::search_below_dst(__cxxabiv1::__dynamic_cast_info*, void const*, int, bool) const',
  '__cxxabiv1::__si_class_type_info::search_above_dst(__cxxabiv1::__dynamic_cast_info*, void const*, void const*, int, bool) const',
  '__cxxabiv1::__si_class_type_info::has_unambiguous_public_base(__cxxabiv1::__dynamic_cast_info*, void*, int) const',
  'std::__2::system_error::__init(std::__2::error_code const&, std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> >)',
  'std::__2::error_category::equivalent(int, std::__2::error_condition const&) const',
  'std::__2::error_category::equivalent(std::__2::error_code const&, int) const',
]);

const TYPE_LETTERS = { i32: 'i', i64: 'j', f32: 'f', f64: 'd' };
// name -> { type, letters, params, written (locals set), calls: [{ callee, args }],
// invokes: [{ letters, slot?, param? }], indirect: [{ type, slot?, param? }] }
const functions = new Map();
const imports = new Set();
const exported = new Set();
const table = [];
let current = null;
const lines = readFileSync(watPath, 'utf8').split('\n');
const depth = (line) => line.length - line.trimStart().length;
// The first line of each operand of the expression opened on line `at`.
const operands = (at) => {
  const found = [];
  for (let i = at + 1; i < lines.length && depth(lines[i]) > depth(lines[at]); ++i) {
    if (depth(lines[i]) === depth(lines[at]) + 1 && lines[i].trim() !== ')') found.push(lines[i].trim());
  }
  return found;
};
const constant = (operand) => /^\(i32\.const (\d+)\)+$/.exec(operand ?? '')?.[1];
const localRead = (operand) => /^\(local\.get \$(\d+)\)+$/.exec(operand ?? '')?.[1];
// A table slot given as a constant, or by a parameter the function never sets.
const slotOf = (operand) => (constant(operand) !== undefined ? { slot: Number(constant(operand)) }
  : localRead(operand) !== undefined && Number(localRead(operand)) < current.params ? { param: Number(localRead(operand)) } : null);

for (let i = 0; i < lines.length; ++i) {
  const line = lines[i];
  let match;
  if ((match = /^ \(import "[^"]*" "[^"]*" \(func \$([^\s)]+)/.exec(line))) {
    imports.add(match[1]);
  } else if ((match = /^ \(export "[^"]*" \(func \$([^\s)]+)\)\)$/.exec(line))) {
    exported.add(match[1]);
  } else if ((match = /^ \(func \$([^\s)]+)(.*)$/.exec(line))) {
    const params = [...match[2].matchAll(/\(param \$\S+ (\w+)\)/g)].map((m) => m[1]);
    const results = [...match[2].matchAll(/\(result ([\w ]+)\)/g)].flatMap((m) => m[1].split(' '));
    current = {
      type: `${params.length ? params.join('_') : 'none'}_=>_${results.length ? results.join('_') : 'none'}`,
      letters: (results.length ? results.map((r) => TYPE_LETTERS[r]).join('') : 'v') + params.map((p) => TYPE_LETTERS[p]).join(''),
      params: params.length,
      written: new Set(),
      calls: [],
      invokes: [],
      indirect: [],
      runtime: STAYS_IN_RUNTIME.has(unescape(match[1])),
    };
    functions.set(match[1], current);
  } else if ((match = /^ \(elem \(i32\.const (\d+)\) (.*)\)$/.exec(line))) {
    match[2].split(' ').forEach((name, at) => {
      table[Number(match[1]) + at] = name.slice(1);
    });
  } else if (!current) {
    continue;
  } else if ((match = /\(local\.(?:set|tee) \$(\d+)/.exec(line))) {
    current.written.add(Number(match[1]));
  } else if ((match = /\(call \$([^\s)]+)/.exec(line))) {
    const callee = match[1];
    const args = operands(i);
    const invoke = /^(?:legalimport\$)?invoke_(\w+)$/.exec(callee);
    // An invoke's first operand is the slot of the function it calls.
    if (invoke) current.invokes.push({ ...slotOf(args[0]), letters: invoke[1] });
    else current.calls.push({ callee, args: args.map(constant) });
  } else if ((match = /\(call_indirect(?: \$\S+)? \(type \$(\S+)\)/.exec(line))) {
    // Its last operand is the slot.
    current.indirect.push({ ...slotOf(operands(i).at(-1)), type: match[1] });
  } else if (/\((return_call|return_call_indirect|call_ref) /.test(line)) {
    // A call form this reading does not know: better no build than a wrong list.
    console.error(`${watPath}:${i + 1}: a call this script cannot follow: ${line.trim()}`);
    process.exit(1);
  }
}
for (const name of suspending) {
  if (!imports.has(name)) {
    console.error(`${watPath}: no import ${name}`);
    process.exit(1);
  }
}

const directCallers = new Map();
for (const fn of functions.values()) {
  for (const call of fn.calls) {
    if (!directCallers.has(call.callee)) directCallers.set(call.callee, []);
    directCallers.get(call.callee).push(call);
  }
}
const inTable = [...new Set(table.filter(Boolean))];
const slotTarget = (slot) => {
  if (table[slot] === undefined) throw new Error(`no table slot ${slot}`);
  return table[slot];
};
// What a call through the table can reach: its slot's function; for a slot
// that a parameter brings, the slots that every caller passes (binaryen's
// merged functions take the function they call so); otherwise every function
// in the table that has the call's type.
const tableTargets = (name, fn, call, matches) => {
  if (call.slot !== undefined) return [slotTarget(call.slot)];
  if (call.param !== undefined && !fn.written.has(call.param) && !exported.has(name) && !inTable.includes(name)) {
    const passed = (directCallers.get(name) ?? []).map((site) => site.args[call.param]);
    if (passed.every((slot) => slot !== undefined)) return passed.map((slot) => slotTarget(Number(slot)));
  }
  return inTable.filter((target) => imports.has(target) || matches(functions.get(target)));
};
const targetsOf = (name, fn) => {
  const targets = fn.calls.map((call) => call.callee);
  if (fn.runtime) return targets;
  for (const invoke of fn.invokes) {
    targets.push(...tableTargets(name, fn, invoke, (target) => target?.letters === invoke.letters));
  }
  for (const indirect of fn.indirect) targets.push(...tableTargets(name, fn, indirect, (target) => target?.type === indirect.type));
  return targets;
};

// Callers of what suspends, and their callers, until nothing new comes.
const callers = new Map();
for (const [name, fn] of functions) {
  for (const target of targetsOf(name, fn)) {
    if (!callers.has(target)) callers.set(target, new Set());
    callers.get(target).add(name);
  }
}
const reaching = new Set();
const queue = [...suspending];
while (queue.length) {
  for (const caller of callers.get(queue.pop()) ?? []) {
    if (reaching.has(caller)) continue;
    reaching.add(caller);
    queue.push(caller);
  }
}

// emcc reads '.', '#' and '?' in the list as ' ', '&' and ','; binaryen splits
// it at ','. Those become '*', which matches them (and perhaps a function more:
// instrumenting one more costs bytes, one fewer would break the game).
const names = [...reaching].map(unescape).map((name) => name.replace(/[.#?,]/g, '*')).sort();
writeFileSync(outPath, names.join('\n') + '\n');
writeFileSync(`${outPath}.names`, [...reaching].sort().join('\n') + '\n');
console.log(`asyncify_reach: ${names.length} of ${functions.size} functions can be on the stack in a wait`);
