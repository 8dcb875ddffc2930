'use strict';
// Sends the pen's events to the device in order, one request at a time, everything queued
// meanwhile in the next. Nothing the device refuses is dropped silently: a busy device (503) gets
// the same request again after a short wait, a request too large (413, or more events than one
// request takes) is split in halves, and what is lost in the end (refused as malformed, or the
// device unreachable for longer than MAX_RETRY_MS) is reported through onLost.
globalThis.PenSender = class PenSender {
  static MAX_EVENTS = 256;          // the device's limit of events per request
  static MAX_BODY = 64 * 1024;      // and of bytes per request
  static MAX_SAMPLES = 64;          // and of samples per event
  static MAX_RETRY_MS = 10000;      // how long a busy or unreachable device is waited for

  constructor({ onLost = () => {} } = {}) {
    this.pending = [];
    this.sending = false;
    this.onLost = onLost;
  }

  // Queues an event; down and up leave at once, moves with the next animation frame.
  queue(event) {
    this.pending.push(event);
    if (event.type !== 'move' || this.pending.length >= PenSender.MAX_EVENTS) this.flush();
    else requestAnimationFrame(() => this.flush());
  }

  async flush() {
    if (this.sending || this.pending.length === 0) return;
    this.sending = true;
    try {
      while (this.pending.length > 0) {
        const batch = this.pending.splice(0, PenSender.MAX_EVENTS);
        await this.deliver(batch);
      }
    } finally {
      this.sending = false;
    }
  }

  // Sends one batch, splitting it while it is too large; gives up only on what cannot be sent.
  async deliver(batch) {
    const body = JSON.stringify({ events: batch });
    if (body.length > PenSender.MAX_BODY && batch.length > 1) return this.split(batch);
    const status = await this.post(body);
    if (status === 204) return;
    if ((status === 413 || status === 400) && batch.length > 1) return this.split(batch);
    this.onLost(batch.length, status);
  }

  async split(batch) {
    const half = Math.ceil(batch.length / 2);
    await this.deliver(batch.slice(0, half));
    await this.deliver(batch.slice(half));
  }

  // The response's status, after waiting out a busy or unreachable device (0 when it never
  // answered within MAX_RETRY_MS).
  async post(body) {
    const giveUp = performance.now() + PenSender.MAX_RETRY_MS;
    for (let wait = 20; ; wait = Math.min(wait * 2, 500)) {
      let status = 0;
      try {
        const res = await fetch('/pen', { method: 'POST', body,
                                          headers: { 'Content-Type': 'application/json' } });
        status = res.status;
      } catch { /* unreachable: waited for like a busy device */ }
      if (status !== 503 && status !== 0) return status;
      if (performance.now() + wait > giveUp) return status;
      await new Promise(r => setTimeout(r, wait));
    }
  }
};
