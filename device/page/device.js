'use strict';
// The device's page: shows the screen's newest frame and sends the pen's events, with the
// coalesced high-resolution samples the browser gathered between them.
(() => {
  const WIDTH = 240, HEIGHT = 320;
  const screen = document.getElementById('screen');
  const textOut = document.getElementById('text');
  const status = document.getElementById('status');

  // --- scale -----------------------------------------------------------------------------
  function setScale(scale) {
    screen.style.width = `${WIDTH * scale}px`;
    screen.style.height = `${HEIGHT * scale}px`;
    for (const b of document.querySelectorAll('button[data-scale]'))
      b.setAttribute('aria-pressed', String(Number(b.dataset.scale) === scale));
    localStorage.setItem('velopis-scale', String(scale));
  }
  for (const b of document.querySelectorAll('button[data-scale]'))
    b.addEventListener('click', () => setScale(Number(b.dataset.scale)));
  const stored = Number(localStorage.getItem('velopis-scale'));
  setScale(stored === 2 || stored === 3 ? stored : (window.innerHeight >= 1100 ? 3 : 2));

  // --- frames ----------------------------------------------------------------------------
  let version = 0;
  async function followFrames() {
    for (;;) {
      try {
        const res = await fetch(`/frame?after=${version}`, { cache: 'no-store' });
        if (res.status === 200) {
          const blob = await res.blob();
          const url = URL.createObjectURL(blob);
          screen.onload = () => URL.revokeObjectURL(url);
          screen.src = url;
          version = Number(res.headers.get('X-Frame-Version')) || version;
          screen.dataset.version = String(version);
          status.textContent = 'connected';
          const t = await fetch('/text', { cache: 'no-store' });
          if (t.ok) {
            const state = await t.json();
            textOut.textContent = state.text;
            screen.dataset.window = state.window;
            screen.alt = `The handheld's screen, showing ${state.window}`;
          }
        } else if (res.status !== 204) {
          throw new Error(`frame: ${res.status}`);
        }
      } catch (e) {
        status.textContent = 'the device is not answering; retrying…';
        await new Promise(r => setTimeout(r, 1000));
      }
    }
  }

  // --- pen -------------------------------------------------------------------------------
  // Events are sent in order: one request at a time, everything queued meanwhile in the next.
  let pending = [], sending = false;
  async function flush() {
    if (sending || pending.length === 0) return;
    sending = true;
    const batch = pending;
    pending = [];
    try {
      await fetch('/pen', { method: 'POST', headers: { 'Content-Type': 'application/json' },
                            body: JSON.stringify({ events: batch }) });
    } catch (e) {
      status.textContent = 'pen input was not delivered';
    }
    sending = false;
    flush();
  }

  function devicePoint(e) {
    const r = screen.getBoundingClientRect();
    return [(e.clientX - r.left) * WIDTH / r.width, (e.clientY - r.top) * HEIGHT / r.height];
  }

  let activePointer = null;
  function queue(type, e, samples) {
    const [x, y] = devicePoint(e);
    pending.push({ type, t: e.timeStamp, x, y, samples });
    if (pending.length >= 200 || type !== 'move') flush(); else requestAnimationFrame(flush);
  }
  screen.addEventListener('pointerdown', e => {
    if (activePointer !== null || e.button !== 0) return;
    activePointer = e.pointerId;
    screen.setPointerCapture(e.pointerId);
    e.preventDefault();
    queue('down', e, []);
  });
  screen.addEventListener('pointermove', e => {
    if (e.pointerId !== activePointer) return;
    const coalesced = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    queue('move', e, coalesced.slice(-64).map(devicePoint));
  });
  const end = e => {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    queue('up', e, []);
  };
  screen.addEventListener('pointerup', end);
  screen.addEventListener('pointercancel', end);
  screen.addEventListener('contextmenu', e => e.preventDefault());

  followFrames();
})();
