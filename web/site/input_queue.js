// Bytes typed into xterm.js wait here until the game's terminal takes them, in
// the pieces they came in, so a pasted megabyte costs no more than its copy.
// `onIdleChange` learns when the game starts or stops waiting for a key with
// nothing left to take (the page's data-game attribute shows it to scripts).
export class InputQueue {
  constructor(onIdleChange) {
    this.pieces = [];
    this.offset = 0;  // into the first piece
    this.waiter = null;
    this.accepting = true;
    this.onIdleChange = onIdleChange;
  }

  idle() {
    return this.waiter !== null && this.waiter.timer === null;
  }

  push(bytes) {
    if (!this.accepting || bytes.length === 0) return;
    this.pieces.push(Uint8Array.from(bytes));
    this.wake(true);
  }

  take(capacity) {
    const out = new Uint8Array(capacity);
    let length = 0;
    while (length < capacity && this.pieces.length) {
      const piece = this.pieces[0];
      const part = piece.subarray(this.offset, this.offset + capacity - length);
      out.set(part, length);
      length += part.length;
      this.offset += part.length;
      if (this.offset === piece.length) {
        this.pieces.shift();
        this.offset = 0;
      }
    }
    return out.subarray(0, length);
  }

  wait(timeoutMs) {
    if (this.pieces.length) return Promise.resolve(true);
    return new Promise((resolve) => {
      const timer = timeoutMs >= 0 ? setTimeout(() => this.wake(false), timeoutMs) : null;
      this.waiter = { resolve, timer };
      this.onIdleChange();
    });
  }

  wake(hasInput) {
    const waiter = this.waiter;
    if (!waiter) return;
    this.waiter = null;
    clearTimeout(waiter.timer);
    this.onIdleChange();
    waiter.resolve(hasInput);
  }

  clear() {
    this.pieces.length = 0;
    this.offset = 0;
  }
}
