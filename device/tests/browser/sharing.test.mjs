// Several browsers on one device: each sees what was written in another, and closing one leaves
// the device running for the rest.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDevice, write, waitForText } from './device_harness.mjs';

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
