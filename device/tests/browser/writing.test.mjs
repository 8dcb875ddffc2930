// Writing on the device's page with the mouse, as a person would, and reading back what the
// text application received.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDevice, write, waitForText, textOf, artefactPath, arc } from './device_harness.mjs';

// Shapes in the letters zone (panel coordinates: x 0..101, y 0..79).
const letterC = [arc(50, 38, 17, 24, -40, -320)];
// t: the stem with its tail, then the cross-bar, within the recognition delay.
const letterT = [[[46, 10], [46, 40], [46, 58], [50, 64], [60, 62]], [[34, 28], [66, 28]]];
const spaceGesture = [[[12, 40], [40, 40], [70, 40], [95, 40]]];
const backspaceGesture = [[[95, 40], [70, 40], [40, 40], [12, 40]]];

let device;
before(async () => { device = await startDevice(); });
after(async () => { await device?.stop(); });

test('a one-stroke letter reaches the text application', async () => {
  await write(device.page, letterC);
  await waitForText(device.page, 'c');
  await device.page.screenshot({ path: artefactPath('write-c.png') });
});

// Each character begins after the recognition delay (250 ms) has passed since the last pen-up,
// or its first stroke would continue the character before it.
const NEW_CHARACTER_PAUSE = 400;

test('a two-stroke letter replaces its first stroke', async () => {
  await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
  await write(device.page, letterT, { pauseMs: 60 });
  await waitForText(device.page, 'ct');
  await device.page.screenshot({ path: artefactPath('write-t.png') });
});

test('the space and backspace gestures', async () => {
  await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
  await write(device.page, spaceGesture);
  await waitForText(device.page, 'ct ');
  await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
  await write(device.page, backspaceGesture);
  await waitForText(device.page, 'ct');
  assert.equal(await textOf(device.page), 'ct');
  await device.page.screenshot({ path: artefactPath('gestures.png') });
});
