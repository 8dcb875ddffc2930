// Several browsers on one device: each sees what was written in another, and closing one leaves
// the device running for the rest.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDevice, write, waitForText, textOf } from './device_harness.mjs';

let device;
before(async () => { device = await startDevice(); });
after(async () => { await device?.stop(); });

const letterC = [[[67, 23], [60, 17], [50, 15], [40, 18], [35, 30], [34, 40], [37, 52], [45, 60],
                  [55, 61], [64, 56]]];

test('a second browser sees the same device, and a closed one is not missed', async () => {
  const second = await device.openPage();
  await write(device.page, letterC);
  await waitForText(device.page, 'c');
  await waitForText(second, 'c');

  await device.page.context().close();
  await new Promise(r => setTimeout(r, 400));
  await write(second, letterC);
  await waitForText(second, 'cc');
  const res = await fetch(`${device.address}text`);
  assert.equal((await res.json()).text, 'cc');
});

test('many tabs of one browser leave room for the pen', async () => {
  // More tabs than the connections a browser opens to one address: a long poll from each would
  // hold every connection, and the pen's requests would wait for one.
  const writer = await device.openPage();
  const context = writer.context();
  const tabs = [];
  for (let i = 0; i < 8; ++i) {
    tabs.push(await context.newPage());
    await tabs[i].goto(device.address);
  }
  await writer.bringToFront();
  await writer.waitForFunction(() => document.getElementById('status').textContent === 'connected');
  await new Promise(r => setTimeout(r, 400));
  const before = await textOf(writer);
  await write(writer, letterC);
  await waitForText(writer, `${before}c`);
  await waitForText(tabs[7], `${before}c`);
});
