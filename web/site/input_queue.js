// Bytes typed into xterm.js wait here until the game's terminal takes them.
// `onIdleChange` learns when the game starts or stops waiting for a key with
// nothing left to take (the page's data-game attribute shows it to scripts).
export class InputQueue {
  constructor(onIdleChange) {
    this.bytes = [];
    this.waiter = null;
    this.accepting = true;
    this.onIdleChange = onIdleChange;
  }

  idle() {
    return this.waiter !== null && this.waiter.timer === null;
  }

  push(bytes) {
    if (!this.accepting) return;
    for (const b of bytes) this.bytes.push(b);
    this.wake(true);
  }

  take(capacity) {
    return Uint8Array.from(this.bytes.splice(0, capacity));
  }

  wait(timeoutMs) {
    if (this.bytes.length) return Promise.resolve(true);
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
    this.bytes.length = 0;
  }
}
