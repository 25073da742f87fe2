// Bytes typed into xterm.js wait here until the game's terminal takes them, in
// the pieces they came in: each is one key event or one paste, which the game
// decodes whole, so an Esc and the key typed just after it stay two keys. A
// pasted megabyte costs no more than its copy.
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

  // Up to `capacity` bytes of the oldest piece; `ended` once its last byte is taken.
  take(capacity) {
    if (!this.pieces.length) return { bytes: new Uint8Array(0), ended: false };
    const piece = this.pieces[0];
    const bytes = piece.slice(this.offset, this.offset + capacity);
    this.offset += bytes.length;
    const ended = this.offset === piece.length;
    if (ended) {
      this.pieces.shift();
      this.offset = 0;
    }
    return { bytes, ended };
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
