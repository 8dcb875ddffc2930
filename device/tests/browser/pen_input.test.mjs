// Pen input sent to the device program as its page sends it, without a browser: the time gaps
// between events of one request are kept, and a flood of requests neither stops the device nor
// keeps it from writing afterwards.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDeviceProgram, penEvents, postPen, deviceText, waitForDeviceText, arc } from './device_harness.mjs';

// Panel coordinates (letters zone x 0..101, y 0..79).
// A polyline traced in small steps, as the mouse moves in the browser tests.
function traced(points, steps = 4) {
  const out = [points[0]];
  for (let i = 1; i < points.length; ++i)
    for (let s = 1; s <= steps; ++s)
      out.push(points[i - 1].map((v, k) => v + (points[i][k] - v) * s / steps));
  return out;
}
const letterC = arc(50, 38, 17, 24, -40, -320);
const letterT = [traced([[46, 10], [46, 40], [46, 58], [50, 64], [60, 62]]), traced([[34, 28], [66, 28]])];

let device;
let pageClock = 1000;  // the page's timestamps go on from one request to the next
function events(strokes, options = {}) {
  const list = penEvents(strokes, { startMs: pageClock, ...options });
  pageClock = list[list.length - 1].t + 1000;  // the next character well past the delay
  return list;
}

before(async () => { device = await startDeviceProgram(); });
after(async () => { await device?.stop(); });

test('the strokes of one request keep the gaps they had on the page', async () => {
  // Two characters 400 ms apart and a two-stroke one 60 ms apart, each arriving at once.
  assert.equal(await postPen(device.address, events([letterC, letterC], { gapMs: 400 })), 204);
  await waitForDeviceText(device.address, 'cc');
  assert.equal(await postPen(device.address, events(letterT, { gapMs: 60 })), 204);
  await waitForDeviceText(device.address, 'cct');
});

test('a flood of pen requests leaves the device running and writing', async () => {
  const statuses = new Map();
  const count = s => statuses.set(s, (statuses.get(s) ?? 0) + 1);
  const until = Date.now() + 3000;
  // One client sending single moves back to back, four sending full batches: a stroke that
  // never ends, so the panel has ink to draw all the while.
  const start = events([letterC.slice(0, 2)]).slice(0, 2);
  count(await postPen(device.address, start));
  const move = i => ({ type: 'move', t: pageClock + i, x: 40 + (i % 40), y: 280 + (i % 20),
                       samples: [[40 + (i % 40), 280 + (i % 20)]] });
  let sent = 0;
  const single = (async () => {
    while (Date.now() < until) count(await postPen(device.address, [move(sent++)]));
  })();
  const batches = Array.from({ length: 4 }, async () => {
    while (Date.now() < until)
      count(await postPen(device.address, Array.from({ length: 256 }, () => move(sent++))));
  });
  await Promise.all([single, ...batches]);
  pageClock += sent + 1000;
  count(await postPen(device.address, [{ type: 'up', t: pageClock, x: 40, y: 280, samples: [] }]));

  assert.ok(device.running(), 'the device is still running');
  for (const s of statuses.keys()) assert.ok(s === 204 || s === 503, `status ${s}`);
  assert.ok(statuses.get(204) > 0);

  // Writing still works: a "c" after whatever the flood wrote.
  await new Promise(r => setTimeout(r, 500));
  const before = await deviceText(device.address);
  for (let tries = 0; (await postPen(device.address, events([letterC]))) === 503; ++tries) {
    assert.ok(tries < 200, 'the device never takes pen input again');
    await new Promise(r => setTimeout(r, 100));
  }
  await waitForDeviceText(device.address, `${before}c`, 10000);
});
