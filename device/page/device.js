'use strict';
// The device's page: shows the screen's newest frame (frame_follower.js) and sends the pen's
// events (pen_sender.js), with the coalesced high-resolution samples the browser gathered between
// them.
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
  const frames = new FrameFollower({
    onFrame(blob, version, instance) {
      const url = URL.createObjectURL(blob);
      screen.onload = () => URL.revokeObjectURL(url);
      screen.src = url;
      screen.dataset.version = String(version);
      screen.dataset.instance = instance;
    },
    onState(state) {
      textOut.textContent = state.text;
      screen.dataset.window = state.window;
      screen.alt = `The handheld's screen, showing ${state.window}`;
    },
    onConnected() { status.textContent = 'connected'; },
    onLost() { status.textContent = 'the device is not answering; retrying…'; },
  });

  // --- pen -------------------------------------------------------------------------------
  const penStatus = document.getElementById('pen-status');
  let lostEvents = 0;
  const pen = new PenSender({
    onLost(count) {
      lostEvents += count;
      penStatus.dataset.lost = String(lostEvents);
      penStatus.textContent = `Some writing did not reach the device (at ${
        new Date().toLocaleTimeString()}); write it again.`;
    },
  });

  function devicePoint(e) {
    const r = screen.getBoundingClientRect();
    return [(e.clientX - r.left) * WIDTH / r.width, (e.clientY - r.top) * HEIGHT / r.height];
  }

  let activePointer = null;
  function queue(type, e, samples) {
    const [x, y] = devicePoint(e);
    pen.queue({ type, t: e.timeStamp, x, y, samples });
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
    if (coalesced.length === 0) return queue('move', e, []);
    // The device takes a limited number of samples an event: a longer run (the pen moved on
    // while the page was busy) goes as several moves, each at its last sample's time and place.
    for (let i = 0; i < coalesced.length; i += PenSender.MAX_SAMPLES) {
      const part = coalesced.slice(i, i + PenSender.MAX_SAMPLES);
      queue('move', part[part.length - 1], part.map(devicePoint));
    }
  });
  const end = e => {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    queue('up', e, []);
  };
  screen.addEventListener('pointerup', end);
  screen.addEventListener('pointercancel', end);
  screen.addEventListener('contextmenu', e => e.preventDefault());

  frames.run();
})();
