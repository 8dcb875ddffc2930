'use strict';
// Follows the device's screen: a long poll for each frame newer than the one shown. Each run of
// the device names itself (X-Device-Instance); a page that has followed another run (the device
// restarted) starts again from that run's newest frame instead of waiting for frame numbers the
// new run reaches only much later.
//
// The pages of one browser share one long poll: the browser opens only a few connections to one
// address, and a long poll from every open tab would leave none for the pen. One page (the holder
// of a Web Lock) polls and passes each frame to the others over a BroadcastChannel; when it
// closes, another takes over. Where the browser has neither (an address that is not a secure
// context), every page polls on its own.
globalThis.FrameFollower = class FrameFollower {
  constructor({ onFrame, onState, onLost, onConnected }) {
    this.version = 0;
    this.instance = '';
    Object.assign(this, { onFrame, onState, onLost, onConnected });
    this.lockName = `velopis-frames-${location.host}`;
    this.channel = navigator.locks && globalThis.BroadcastChannel
      ? new BroadcastChannel(this.lockName) : null;
  }

  run() {
    if (!this.channel) return this.poll();
    this.channel.onmessage = e => this.show(e.data);
    this.showLatest();
    navigator.locks.request(this.lockName, () => this.poll());
  }

  // What a page shows: a frame with the text it goes with, or whether the device answers.
  show(news) {
    if (news.kind === 'lost') return this.onLost();
    if (news.kind === 'frame') {
      const sameRun = news.instance === this.instance;
      if (sameRun && news.version <= this.version) return;  // not newer than the one shown
      this.instance = news.instance;
      this.version = news.version;
      this.onFrame(news.blob, news.version, news.instance);
      if (news.state) this.onState(news.state);
    }
    this.onConnected();
  }

  announce(news) {
    this.show(news);
    this.channel?.postMessage(news);
  }

  async fetchFrame(after) {
    const instance = this.instance ? `&instance=${encodeURIComponent(this.instance)}` : '';
    const res = await fetch(`/frame?after=${after}${instance}`, { cache: 'no-store' });
    const run = res.headers.get('X-Device-Instance') || '';
    if (res.status === 204) return { kind: 'connected', instance: run };
    if (res.status !== 200) throw new Error(`frame: ${res.status}`);
    const blob = await res.blob();
    const version = Number(res.headers.get('X-Frame-Version')) || 0;
    const t = await fetch('/text', { cache: 'no-store' });
    const state = t.ok ? await t.json() : null;
    return { kind: 'frame', blob, version, instance: run, state };
  }

  // A page that does not poll shows the screen as it is now, before the next change comes.
  async showLatest() {
    try {
      this.show(await this.fetchFrame(0));
    } catch { /* the polling page reports the device's state */ }
  }

  async poll() {
    for (;;) {
      try {
        const news = await this.fetchFrame(this.version);
        if (news.instance !== this.instance) {
          this.instance = news.instance;
          this.version = 0;  // another run: its frames count from 1
        }
        this.announce(news);
      } catch (e) {
        this.announce({ kind: 'lost' });
        await new Promise(r => setTimeout(r, 500));
      }
    }
  }
};
