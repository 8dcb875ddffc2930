// Characters of two strokes written on the page with the mouse: the second stroke replaces only
// what the first one typed, never the character before it, and punctuation of two strokes comes
// out as written. The letters are drawn by hand here, in panel coordinates (letters zone x 0..101,
// y 0..79), not taken from the shapes the default sets are built from.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDevice, write, tap, textOf, waitForText, artefactPath, PANEL_TOP } from './device_harness.mjs';

function arc(cx, cy, rx, ry, fromDeg, toDeg, steps = 20) {
  const points = [];
  for (let i = 0; i <= steps; ++i) {
    const a = (fromDeg + (toDeg - fromDeg) * i / steps) * Math.PI / 180;
    points.push([Math.round(cx + rx * Math.cos(a)), Math.round(cy + ry * Math.sin(a))]);
  }
  return points;
}

// A dot as a hand makes it: the pen moves a pixel before it lifts.
const dot = (x, y) => [[x, y], [x, y + 1]];
const hand = {
  a: [[...arc(47, 46, 14, 17, -40, -400), [62, 36], [62, 68]]],
  b: [[[36, 10], [36, 40], [36, 68], [36, 52], ...arc(50, 56, 13, 12, 180, 520)]],
  c: [arc(50, 40, 17, 24, -40, -320)],
  o: [arc(50, 38, 18, 26, -90, -450)],
  v: [[[32, 12], [41, 40], [50, 68], [59, 40], [68, 12]]],
  t: [[[48, 8], [48, 40], [48, 60], [52, 66], [62, 64]], [[32, 28], [50, 28], [68, 28]]],
  x: [[[32, 12], [50, 40], [68, 68]], [[68, 12], [50, 40], [32, 68]]],
  i: [[[50, 26], [50, 48], [50, 68]], dot(50, 12)],
  k: [[[36, 8], [36, 40], [36, 68]], [[64, 30], [38, 50], [66, 68]]],
  '!': [[[50, 8], [50, 30], [50, 52]], dot(50, 68)],
  ';': [dot(51, 28), [[53, 48], [53, 58], [51, 66], [46, 72], [42, 75]]],
  ':': [dot(50, 28), dot(50, 62)],
  '"': [[[42, 8], [41, 16], [41, 26]], [[58, 8], [57, 16], [57, 26]]],
};

// Past the recognition delay (250 ms): the next stroke begins a new character.
const NEW_CHARACTER_PAUSE = 400;
// Between the strokes of one character: short, because each mouse event waits for its round trip
// to the browser, and on a busy machine those waits add to the pause the device sees.
const STROKE_PAUSE = 20;

let device;
before(async () => { device = await startDevice(); });
after(async () => { await device?.stop(); });

async function writeCharacter(ch) {
  await write(device.page, hand[ch], { pauseMs: STROKE_PAUSE });
}

// The punctuation gesture: a tap in the letters zone.
async function punctuationTap() {
  await tap(device.page, 50, PANEL_TOP + 40);
}

// Waits until the text stops changing and returns it.
async function settledText() {
  let text = await textOf(device.page);
  for (;;) {
    await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    const now = await textOf(device.page);
    if (now === text) return text;
    text = now;
  }
}

test('a two-stroke character never removes the character before it', async () => {
  let expectedStart = '';
  for (const ch of ['t', 'x', 'i', 'k', '!', ';', ':', '"']) {
    await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    await writeCharacter('c');
    expectedStart += 'c';
    await waitForText(device.page, expectedStart);
    await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    if (!/[a-z]/.test(ch)) {
      await punctuationTap();
      await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    }
    await writeCharacter(ch);
    const text = await settledText();
    assert.ok(text.startsWith(expectedStart),
              `after ${ch}: ${JSON.stringify(text)} lost some of ${JSON.stringify(expectedStart)}`);
    assert.equal(text.length, expectedStart.length + 1, `${ch} typed ${JSON.stringify(text)}`);
    expectedStart = text;
  }
  await device.page.locator('#screen').screenshot({ path: artefactPath('two-strokes.png') });
});

test('a stroke soon after a key tap or a mode gesture takes nothing back', async () => {
  const start = await settledText();
  // A letter, the space key, and a letter within the delay of the tap.
  await writeCharacter('v');
  await waitForText(device.page, start + 'v');
  await device.page.waitForTimeout(STROKE_PAUSE);
  await tap(device.page, 230, PANEL_TOP + 50);
  await device.page.waitForTimeout(STROKE_PAUSE);
  await writeCharacter('o');
  assert.equal(await settledText(), start + 'v o');
  // The punctuation gesture, and a comma within its delay.
  await punctuationTap();
  await device.page.waitForTimeout(STROKE_PAUSE);
  await write(device.page, [[[52, 50], [52, 60], [48, 68], [44, 70]]]);
  assert.equal(await settledText(), start + 'v o,');
});

test('two-stroke punctuation comes out as written', async () => {
  const start = await settledText();
  // 'p': the punctuation gesture before the character that follows.
  const parts = ['a', 'p', '!', 'b', 'p', ';', 'c', 'p', ':', 'o', 'p', '"', 'v'];
  for (const part of parts) {
    await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    if (part === 'p')
      await punctuationTap();
    else
      await writeCharacter(part);
  }
  assert.equal(await settledText(), start + 'a!b;c:o"v');
  await device.page.locator('#screen').screenshot({ path: artefactPath('two-stroke-punctuation.png') });
});

test('dots clicked without moving the mouse are read where they were clicked', async () => {
  const start = await settledText();
  const click = (x, y) => [[x, y]];
  for (const strokes of [[click(50, 28), click(50, 62)], [click(51, 28), hand[';'][1]]]) {
    await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    await punctuationTap();
    await device.page.waitForTimeout(NEW_CHARACTER_PAUSE);
    await write(device.page, strokes, { pauseMs: STROKE_PAUSE });
  }
  assert.equal(await settledText(), start + ':;');
});
