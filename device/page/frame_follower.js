'use strict';
// Follows the device's screen: a long poll for each frame newer than the one shown. Each run of
// the device names itself (X-Device-Instance); a page that has followed another run (the device
// restarted) starts again from that run's newest frame instead of waiting for frame numbers the
// new run reaches only much later.
globalThis.FrameFollower = class FrameFollower {
  constructor({ onFrame, onState, onLost, onConnected }) {
    this.version = 0;
    this.instance = '';
    Object.assign(this, { onFrame, onState, onLost, onConnected });
  }

  async run() {
    for (;;) {
      try {
        const instance = this.instance ? `&instance=${encodeURIComponent(this.instance)}` : '';
        const res = await fetch(`/frame?after=${this.version}${instance}`, { cache: 'no-store' });
        const run = res.headers.get('X-Device-Instance') || '';
        if (run !== this.instance) {
          this.instance = run;
          this.version = 0;
        }
        if (res.status === 200) {
          const blob = await res.blob();
          this.version = Number(res.headers.get('X-Frame-Version')) || this.version;
          this.onFrame(blob, this.version, this.instance);
          this.onConnected();
          const t = await fetch('/text', { cache: 'no-store' });
          if (t.ok) this.onState(await t.json());
        } else if (res.status === 204) {
          this.onConnected();
        } else {
          throw new Error(`frame: ${res.status}`);
        }
      } catch (e) {
        this.onLost();
        await new Promise(r => setTimeout(r, 500));
      }
    }
  }
};
