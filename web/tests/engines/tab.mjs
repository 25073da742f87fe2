// What the tests ask of a browser tab, whichever engine draws it: go to an
// address, reload, run a function in the page, wait until one holds, type,
// click, hand over and take files, and what the page said on its console.
// Each engine's module makes tabs with these methods:
//
//   goto(url), reload()        load, up to the page's load event
//   evaluate(fn, arg)          fn(arg) in the page, its JSON result
//   waitFor(fn, arg)           until fn(arg) in the page is truthy
//   press(key), type(text)     a key by Playwright's name ('Control+ArrowLeft'), or text
//   click(selector)            a click on the element's middle
//   download(selector)         click it, and { name, bytes } of the file the browser saved
//   upload(selector, name, bytes)  the file chosen in that <input type=file>
//   messages                   console warnings and errors, or null where the engine tells none
//   foreignRequests            requests to other hosts, or null where the engine tells none
//   close()
//
// A method the engine cannot do is missing; its entry in engines/index.mjs says which are there.

// Splits 'Control+ArrowLeft' into the modifiers and the key.
export function splitKey(name) {
  const parts = name.split('+');
  return parts.length > 1 && parts.at(-1) !== '' ? { modifiers: parts.slice(0, -1), key: parts.at(-1) } : { modifiers: [], key: name };
}

// The source of an in-page function that waits until `fn(arg)` holds,
// polling every 10 ms; for engines that have no wait of their own.
export function pollingSource(fn) {
  return `async (arg) => {
    const holds = (${fn});
    while (!(await holds(arg))) await new Promise((resolve) => setTimeout(resolve, 10));
    return true;
  }`;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
