// The page against a device that refuses, is busy or restarts: nothing written is dropped
// without the user being told, and a restarted device is shown without reloading the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDevice, startDeviceProgram, write, writeTimed, waitForText, deviceText } from './device_harness.mjs';

const letterC = [[[67, 23], [60, 17], [50, 15], [40, 18], [35, 30], [34, 40], [37, 52], [45, 60],
                  [55, 61], [64, 56]]];

let device, restarted;
before(async () => { device = await startDevice(); });
after(async () => {
  await device?.stop();
  await restarted?.stop();
});

async function penRoute(page, answer) {
  await page.unroute('**/pen');
  if (answer) await page.route('**/pen', answer);
}

test('a busy device gets the pen input again, a refused large batch goes in halves', async () => {
  const { page } = device;
  let busy = 3;
  await penRoute(page, route => (busy-- > 0 ? route.fulfill({ status: 503 }) : route.continue()));
  await write(page, letterC);
  await waitForText(page, 'c');

  await page.waitForTimeout(400);
  // The first request is held a while and refused as busy, so that what is written meanwhile
  // queues into one large batch; the device takes only single events.
  let split = 0, first = true;
  await penRoute(page, async route => {
    if (first) {
      first = false;
      await new Promise(r => setTimeout(r, 300));
      return route.fulfill({ status: 503 });
    }
    const events = JSON.parse(route.request().postData()).events;
    if (events.length > 1) { ++split; return route.fulfill({ status: 413 }); }
    return route.continue();
  });
  await write(page, letterC);
  await waitForText(page, 'cc');
  assert.ok(split > 0, 'no batch was large enough to be split');
  assert.equal(await page.locator('#pen-status').textContent(), '');
  await penRoute(page, null);
});

test('pen input the device refuses is reported as lost', async () => {
  const { page } = device;
  await page.waitForTimeout(400);
  await penRoute(page, route => route.fulfill({ status: 400, body: 'refused\n' }));
  await write(page, letterC);
  await page.waitForFunction(() => Number(document.getElementById('pen-status').dataset.lost) > 0);
  assert.match(await page.locator('#pen-status').textContent(), /did not reach the device/);
  await penRoute(page, null);
  assert.equal(await deviceText(device.address), 'cc');
});

test('a pen that moves while the page is busy loses none of its samples', async () => {
  const { page } = device;
  await page.waitForTimeout(400);
  const sent = [];
  await penRoute(page, route => {
    sent.push(...JSON.parse(route.request().postData()).events);
    return route.continue();
  });
  // 150 samples 2 ms apart, most of them while the page's main thread is held: they reach the
  // page as one pointer move with more coalesced samples than the device takes in one event.
  const stroke = Array.from({ length: 151 }, (_, i) => [10 + i * 0.5, 20 + i * 0.25]);
  const writing = writeTimed(page, [stroke], { sampleMs: 2 });
  await new Promise(r => setTimeout(r, 40));
  await page.evaluate(() => { for (const end = performance.now() + 250; performance.now() < end;); });
  await writing;
  for (const until = Date.now() + 5000; !sent.some(e => e.type === 'up') && Date.now() < until;)
    await page.waitForTimeout(20);
  const moves = sent.filter(e => e.type === 'move');
  assert.ok(moves.every(e => e.samples.length <= 64), 'a move with more samples than the device takes');
  assert.equal(moves.reduce((n, e) => n + Math.max(1, e.samples.length), 0), stroke.length - 1);
  await penRoute(page, null);
});

test('a page open across a restart of the device shows the restarted device', async () => {
  const { page } = device;
  const before = await page.locator('#screen').getAttribute('data-instance');
  assert.ok(before);
  await device.program.stop();
  await page.waitForFunction(() => /not answering/.test(document.getElementById('status').textContent));
  restarted = await startDeviceProgram({ port: device.program.port,
                                         root: mkdtempSync(join(tmpdir(), 'velopis-browser-')) });
  await page.waitForFunction(b => {
    const s = document.getElementById('screen');
    return s.dataset.instance && s.dataset.instance !== b;
  }, before, { timeout: 10000 });
  await waitForText(page, '');  // the new device's empty text, not the old one's "cc"
  await page.waitForFunction(() => document.getElementById('status').textContent === 'connected');
  await write(page, letterC);
  await waitForText(page, 'c');
});
