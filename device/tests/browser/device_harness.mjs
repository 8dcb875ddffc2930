// Starts the device program and a headless Chromium on its page, for the browser tests.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export const SCALE = 2;              // the page's default scale at the test's window size
export const PANEL_TOP = 240;        // the panel's top edge on the device's screen

function findChromium() {
  if (process.env.VELOPIS_CHROMIUM) return process.env.VELOPIS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no Chromium on PATH; set VELOPIS_CHROMIUM');
}

// The device program alone, on a free port or the one given, on a fresh root or the one given.
export async function startDeviceProgram({ port = 0, root } = {}) {
  const binary = process.env.VELOPIS_DEVICE;
  if (!binary) throw new Error('VELOPIS_DEVICE must name the velopis-device program');
  root ??= mkdtempSync(join(tmpdir(), 'velopis-browser-'));
  const device = spawn(binary, ['--port', String(port), '--root', root],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise(r => device.once('exit', (code, signal) => r({ code, signal })));
  const address = await new Promise((resolve, reject) => {
    let out = '';
    device.stdout.on('data', chunk => {
      out += chunk;
      const m = out.match(/open (http:\/\/\S+)/);
      if (m) resolve(m[1]);
    });
    device.on('exit', code => reject(new Error(`the device exited with ${code}`)));
  });
  return {
    address, root, port: Number(new URL(address).port), exited,
    running: () => device.exitCode === null && device.signalCode === null,
    async stop() {
      if (device.exitCode === null && device.signalCode === null) device.kill('SIGTERM');
      return exited;
    },
  };
}

export async function startDevice() {
  const program = await startDeviceProgram();
  const { address, root } = program;
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'] });
  // A page of its own (a tab of another browser window), showing the device.
  const openPage = async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForFunction(() => Number(document.getElementById('screen').dataset.version) > 0);
    return page;
  };
  const page = await openPage();
  return {
    page, address, root, openPage, program, browser,
    async stop() {
      await browser.close();
      await program.stop();
    },
  };
}

// Where a point of the device's screen lies on the page.
export async function pagePoint(page, x, y) {
  return toPage(await page.locator('#screen').boundingBox(), x, y);
}

function toPage(box, x, y) {
  return { x: box.x + (x + 0.5) * box.width / 240, y: box.y + (y + 0.5) * box.height / 320 };
}

// Writes strokes with the mouse as a person would: each stroke a polyline in panel
// coordinates, traced in small steps, with a pause of the pen between the strokes of one
// character.
export async function write(page, strokes, { pauseMs = 80 } = {}) {
  const box = await page.locator('#screen').boundingBox();
  for (const [i, stroke] of strokes.entries()) {
    if (i > 0) await page.waitForTimeout(pauseMs);
    const [first, ...rest] = stroke;
    let p = toPage(box, first[0], PANEL_TOP + first[1]);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    for (const [x, y] of rest) {
      p = toPage(box, x, PANEL_TOP + y);
      await page.mouse.move(p.x, p.y, { steps: 4 });
    }
    await page.mouse.up();
  }
}

// Writes strokes with the mouse at a pen's pace: each stroke a list of samples in panel
// coordinates (x from `left`, the zone's left edge), one sample every `sampleMs` as a pen reports
// them, the pen lifted `sampleMs` after its last sample, and `pauseMs` from one stroke's pen-up
// to the next one's pen-down. The events go to the browser's input at those moments, each
// without waiting for the page to take the one before, as a pen's driver delivers them; the
// browser groups them by animation frame as it does any pointer's.
export async function writeTimed(page, strokes, { left = 0, sampleMs = 8, pauseMs = 120 } = {}) {
  const box = await page.locator('#screen').boundingBox();
  const input = await inputOf(page);
  const sent = [];
  const send = (type, [x, y], buttons) => {
    const p = toPage(box, left + x, PANEL_TOP + y);
    sent.push(input.send('Input.dispatchMouseEvent', {
      type, x: p.x, y: p.y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left', buttons,
      clickCount: type === 'mouseMoved' ? 0 : 1,
    }));
  };
  const until = async t => {
    const wait = t - performance.now();
    if (wait >= 1) await new Promise(r => setTimeout(r, wait));
  };
  let t = performance.now();
  for (const [i, stroke] of strokes.entries()) {
    if (i > 0) await until(t += pauseMs);
    send('mouseMoved', stroke[0], 0);
    send('mousePressed', stroke[0], 1);
    for (const sample of stroke.slice(1)) {
      await until(t += sampleMs);
      send('mouseMoved', sample, 1);
    }
    await until(t += sampleMs);
    send('mouseReleased', stroke[stroke.length - 1], 0);
  }
  await Promise.all(sent);
}

const inputSessions = new WeakMap();
async function inputOf(page) {
  if (!inputSessions.has(page)) inputSessions.set(page, await page.context().newCDPSession(page));
  return inputSessions.get(page);
}

// Taps a point of the screen (screen coordinates).
export async function tap(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

export async function textOf(page) {
  return page.locator('#text').textContent();
}

export async function waitForText(page, expected, timeout = 5000) {
  await page.waitForFunction(t => document.getElementById('text').textContent === t, expected,
                             { timeout });
}

export function artefactPath(name) {
  const dir = process.env.VELOPIS_ARTEFACTS || join(tmpdir(), 'velopis-browser-artefacts');
  mkdirSync(dir, { recursive: true });
  return join(dir, name);
}

// The caption of the window in front, as the page last heard it.
export async function waitForWindow(page, caption, timeout = 5000) {
  await page.waitForFunction(c => document.getElementById('screen').dataset.window === c, caption,
                             { timeout });
}

// Pen events as the page sends them, for strokes in panel coordinates: each stroke a down, a
// move per further point and an up, `stepMs` apart, the strokes `gapMs` apart (from one up to
// the next down), starting at `startMs` on the page's clock.
export function penEvents(strokes, { startMs = 1000, stepMs = 8, gapMs = 80 } = {}) {
  const events = [];
  let t = startMs;
  for (const [i, stroke] of strokes.entries()) {
    if (i > 0) t += gapMs;
    const at = ([x, y]) => ({ x: x + 0.5, y: PANEL_TOP + y + 0.5 });
    events.push({ type: 'down', t, ...at(stroke[0]), samples: [] });
    for (const p of stroke.slice(1)) {
      t += stepMs;
      const { x, y } = at(p);
      events.push({ type: 'move', t, x, y, samples: [[x, y]] });
    }
    events.push({ type: 'up', t, ...at(stroke[stroke.length - 1]), samples: [] });
  }
  return events;
}

// Posts pen events as the device's page does; the response's status.
export async function postPen(address, events) {
  const res = await fetch(`${address}pen`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ events }),
  });
  await res.arrayBuffer();
  return res.status;
}

export async function deviceText(address) {
  const res = await fetch(`${address}text`);
  return (await res.json()).text;
}

export async function waitForDeviceText(address, expected, timeout = 5000) {
  const until = Date.now() + timeout;
  for (;;) {
    const text = await deviceText(address);
    if (text === expected) return;
    if (Date.now() > until) throw new Error(`the device holds ${JSON.stringify(text)}, not ${JSON.stringify(expected)}`);
    await new Promise(r => setTimeout(r, 50));
  }
}

// An elliptic arc as a polyline, angles in degrees (0 right, 90 down), as the tests draw letters.
export function arc(cx, cy, rx, ry, fromDeg, toDeg, steps = 24) {
  const points = [];
  for (let i = 0; i <= steps; ++i) {
    const a = (fromDeg + (toDeg - fromDeg) * i / steps) * Math.PI / 180;
    points.push([cx + rx * Math.cos(a), cy + ry * Math.sin(a)]);
  }
  return points;
}
