// Benchmark: the independent test writing written on the device's page through Chromium, as a
// user meets it, beside the panel's reading of the same drawings in C++ (velopis-quality).
//
// From each test base (glyphs files of build/handwriting/bases) it takes a sample with a fixed
// seed, every symbol in it, and writes each drawing with the mouse on the page's panel at the
// page's scale: one sample every --sample-ms as a pen reports them, --stroke-pause from one
// stroke's pen-up to the next (shorter than the recognition delay of 250 ms) and --char-pause
// after each character (longer than it). Letters go to the letters zone in the base's language
// (switched with the language key), digits to the "123" zone, punctuation after the punctuation
// tap. What the text application then shows on the page is scored: the symbol typed exactly with
// the panel's modes kept, nothing typed, something else typed, or a gesture's effect (a character
// erased, a space or a new line, a mode changed). The same sample goes through velopis-quality
// --drawings, and the table shows both, with the drawings on which they differ.
//
//   VELOPIS_DEVICE=build/device/velopis-device \
//     node device/tests/browser/page_quality.bench.mjs [--per-base 300] [--seed 1] [--workers 2]
//
// --help lists every option.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { startDevice, tap, writeTimed, PANEL_TOP } from './device_harness.mjs';
import { formatGlyphs, parseGlyphs } from './glyphs_file.mjs';
import { PanelModes, settledPage } from './panel_modes.mjs';

const RECOGNITION_DELAY_MS = 250;  // the panel's default
const DIGITS_ZONE_LEFT = 102;

const USAGE = `usage: page_quality.bench.mjs [options]
  --bases DIR          the test bases (default build/handwriting/bases)
  --quality PROGRAM    velopis-quality (default build/handwriting/velopis-quality)
  --base NAME          a base to write (repeatable; default every designed hand, SET-hand-NAME)
  --fonts              the font bases too
  --per-base N         drawings taken from each base (default 300; every symbol in them)
  --seed N             the sample's seed (default 1)
  --pick NAME:INDEX    write only this drawing of a base (repeatable; INDEX in the base's file)
  --workers N          devices and browsers writing at once (default 2)
  --scale 2|3          the page's scale, chosen with its buttons (default 2)
  --sample-ms MS       time between two pen samples (default 8)
  --stroke-pause MS    pen-up to the next stroke of the same character (default 120)
  --char-pause MS      after a character, before the next (default 450)
  --tap-pause MS       after the punctuation tap, before the sign (default the stroke pause)
  --report FILE        every drawing's outcome on the page and in the panel, as JSON`;

// How a base is written: its set's language, zone and whether the punctuation tap comes first.
const SETS = {
  eng: { language: 'Latin', left: 0, punct: false },
  rus: { language: 'Russian', left: 0, punct: false },
  nums: { language: 'Latin', left: DIGITS_ZONE_LEFT, punct: false },
  punct: { language: 'Latin', left: 0, punct: true },
};

function options() {
  const { values } = parseArgs({
    options: {
      bases: { type: 'string', default: 'build/handwriting/bases' },
      quality: { type: 'string', default: 'build/handwriting/velopis-quality' },
      base: { type: 'string', multiple: true, default: [] },
      fonts: { type: 'boolean', default: false },
      'per-base': { type: 'string', default: '300' },
      seed: { type: 'string', default: '1' },
      pick: { type: 'string', multiple: true, default: [] },
      workers: { type: 'string', default: '2' },
      scale: { type: 'string', default: '2' },
      'sample-ms': { type: 'string', default: '8' },
      'stroke-pause': { type: 'string', default: '120' },
      'char-pause': { type: 'string', default: '450' },
      'tap-pause': { type: 'string' },
      report: { type: 'string' },
      help: { type: 'boolean', default: false },
    },
  });
  if (values.help) {
    console.log(USAGE);
    process.exit(0);
  }
  const number = name => {
    const n = Number(values[name]);
    if (!Number.isFinite(n) || n < 0) throw new Error(`--${name} needs a number, not ${values[name]}`);
    return n;
  };
  const o = {
    ...values, perBase: number('per-base'), seed: number('seed'),
    workers: Math.max(1, number('workers')), scale: number('scale'), sampleMs: number('sample-ms'),
    strokePause: number('stroke-pause'), charPause: number('char-pause'),
  };
  o.tapPause = values['tap-pause'] === undefined ? o.strokePause : number('tap-pause');
  if (o.scale !== 2 && o.scale !== 3) throw new Error('--scale is 2 or 3');
  if (o.strokePause >= RECOGNITION_DELAY_MS || o.charPause <= RECOGNITION_DELAY_MS)
    throw new Error(`the stroke pause must be shorter and the character pause longer than the ` +
                    `recognition delay of ${RECOGNITION_DELAY_MS} ms`);
  return o;
}

// --- the sample ----------------------------------------------------------------------------

function random32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function hash(text) {
  let h = 2166136261;
  for (const c of text) h = Math.imul(h ^ c.codePointAt(0), 16777619);
  return h >>> 0;
}

function shuffle(list, random) {
  for (let i = list.length - 1; i > 0; --i) {
    const j = Math.floor(random() * (i + 1));
    [list[i], list[j]] = [list[j], list[i]];
  }
  return list;
}

// File indices of `count` drawings, the symbols taken in turn so that every one is in the sample
// as evenly as the count allows, written in a shuffled order.
function sampleOf(drawings, count, random) {
  const bySymbol = new Map();
  drawings.forEach((d, i) => {
    if (!bySymbol.has(d.symbol)) bySymbol.set(d.symbol, []);
    bySymbol.get(d.symbol).push(i);
  });
  for (const list of bySymbol.values()) shuffle(list, random);
  const picked = [];
  const total = Math.min(count, drawings.length);
  for (let round = 0; picked.length < total; ++round)
    for (const list of bySymbol.values())
      if (round < list.length && picked.length < total) picked.push(list[round]);
  return shuffle(picked, random);
}

function findBases(o) {
  const bases = [];
  for (const file of readdirSync(o.bases).sort()) {
    const m = file.match(/^(eng|rus|nums|punct)-(hand|font)-(.+)\.txt$/);
    if (!m) continue;
    const name = file.slice(0, -4);
    const picks = o.pick.filter(p => p.startsWith(`${name}:`)).map(p => Number(p.split(':')[1]));
    const wanted = o.pick.length ? picks.length > 0
      : o.base.length ? o.base.includes(name) || o.base.includes(m[3])
        : m[2] === 'hand' || o.fonts;
    if (!wanted) continue;
    const drawings = parseGlyphs(readFileSync(join(o.bases, file), 'utf8'));
    const indices = o.pick.length ? picks.filter(i => i < drawings.length)
      : sampleOf(drawings, o.perBase, random32(o.seed ^ hash(name)));
    bases.push({ name, ...SETS[m[1]], drawings: indices.map(i => ({ fileIndex: i, ...drawings[i] })) });
  }
  if (bases.length === 0) throw new Error(`no test base to write in ${o.bases}`);
  return bases;
}

// --- outcomes ------------------------------------------------------------------------------

const newLines = text => text.replaceAll('\r\n', '\n').replaceAll('\r', '\n');

// What a drawing did to the text: characters erased from its end, then characters added.
function textChange(before, after) {
  let k = 0;
  while (k < before.length && k < after.length && before[k] === after[k]) ++k;
  return { erased: before.length - k, added: after.slice(k) };
}

// typed: the symbol exactly, modes kept; gesture: a character erased, only white space added,
// or a mode changed; nothing: no change at all; wrong: other characters.
function kindOf({ erased, added, modesKept }, symbol) {
  if (erased === 0 && added === symbol && modesKept) return 'typed';
  if (erased > 0 || !modesKept || (added !== '' && added.trim() === '')) return 'gesture';
  return added === '' ? 'nothing' : 'wrong';
}

function describe(outcome) {
  const parts = [];
  if (outcome.erased) parts.push(`erased ${outcome.erased}`);
  if (outcome.added) parts.push(JSON.stringify(outcome.added));
  if (!outcome.modesKept) parts.push('modes changed');
  return parts.join(', ') || 'nothing';
}

// The panel's outcome of each drawing of the sample, from velopis-quality --drawings.
function panelOutcomes(o, bases) {
  const dir = mkdtempSync(join(tmpdir(), 'velopis-page-quality-'));
  try {
    for (const base of bases) writeFileSync(join(dir, `${base.name}.txt`), formatGlyphs(base.drawings));
    const out = execFileSync(o.quality, ['--bases', dir, '--drawings'],
                             { encoding: 'utf8', maxBuffer: 1 << 28 });
    const outcomes = new Map(bases.map(b => [b.name, []]));
    for (const line of out.split('\n').filter(Boolean)) {
      const d = JSON.parse(line);
      outcomes.get(d.base)[d.index] = { erased: d.erased, added: newLines(d.added), modesKept: d.modesKept };
    }
    return outcomes;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// --- writing on the page -------------------------------------------------------------------

const SPACE_KEY = [230, PANEL_TOP + 50];
const PUNCTUATION_TAP = [50, PANEL_TOP + 40];

// Keeps, in the page, when each pen-down and pen-up reached it and when the text it shows
// changed.
async function recordPenTimes(page) {
  await page.evaluate(() => {
    window.penMarks = [];
    const screen = document.getElementById('screen');
    for (const type of ['pointerdown', 'pointerup'])
      screen.addEventListener(type, e => window.penMarks.push({ type, t: e.timeStamp,
                                                               late: performance.now() - e.timeStamp }));
    const text = document.getElementById('text');
    let shown = text.textContent;
    new MutationObserver(() => {
      if (text.textContent === shown) return;  // each frame sets the text again, most often unchanged
      shown = text.textContent;
      window.penMarks.push({ type: 'text', t: performance.now() });
    }).observe(text, { childList: true, characterData: true, subtree: true });
  });
}

// The longest pause between two strokes of the character, as the page saw it, and the time from
// a pen-up to the last change of the text the page shows after it (null when none changed it).
function penTimes(marks) {
  let longestPause = 0, lastUp = null, textShown = null;
  const handledLate = Math.max(0, ...marks.filter(m => m.type !== 'text').map(m => m.late));
  for (const [i, m] of marks.entries()) {
    if (m.type === 'pointerup') {
      lastUp = m.t;
      const next = marks.slice(i + 1).find(n => n.type !== 'text');
      if (next?.type === 'pointerdown') longestPause = Math.max(longestPause, next.t - m.t);
    } else if (m.type === 'text' && lastUp !== null) {
      textShown = m.t - lastUp;
    }
  }
  return { longestPause, textShown, handledLate };
}

async function writeOne(device, modes, base, drawing, o) {
  const { page, address } = device;
  let before = (await settledPage(page, address)).text;
  if (before === '') {
    // The text keeps a character, so that a backspace shows.
    await tap(page, ...SPACE_KEY);
    await page.waitForTimeout(o.charPause);
    before = (await settledPage(page, address)).text;
  }
  if (base.punct) {
    await tap(page, ...PUNCTUATION_TAP);
    await page.waitForTimeout(o.tapPause);
  }
  await page.evaluate(() => window.penMarks.splice(0));
  await writeTimed(page, drawing.strokes,
                   { left: base.left, sampleMs: o.sampleMs, pauseMs: o.strokePause });
  await page.waitForTimeout(o.charPause);
  const after = await settledPage(page, address);
  const kept = seen => seen.language === base.language && seen.plain;
  let seen = await modes.read();
  if (!kept(seen)) {
    // Looked at again a little later: a mode change stays, a late frame does not.
    await page.waitForTimeout(o.charPause);
    seen = await modes.read();
  }
  const modesKept = kept(seen);
  const outcome = { ...textChange(newLines(before), newLines(after.text)), modesKept };
  const marks = await page.evaluate(() => window.penMarks.splice(0));
  const restored = modesKept || await modes.restore(base.language);
  return { outcome, ...penTimes(marks), pageBehind: after.text !== after.deviceText, restored };
}

async function runWorker(jobs, o, onResult) {
  const device = await startDevice();
  try {
    if (o.scale !== 2) {
      await device.page.setViewportSize({ width: 1400, height: 1200 });
      await device.page.click(`button[data-scale="${o.scale}"]`);
    }
    await recordPenTimes(device.page);
    const modes = await PanelModes.learn(device.page, device.address, { pauseMs: o.charPause });
    for (let job = jobs.shift(); job; job = jobs.shift()) {
      if (!await modes.restore(job.base.language))
        throw new Error(`the panel could not be put into ${job.base.language}`);
      for (const drawing of job.drawings) {
        // A drawing whose strokes reached the page a recognition delay apart was not written
        // as it should have been (the machine was too busy to keep the pace): written again.
        let result;
        for (let attempt = 0; attempt < 3; ++attempt) {
          result = { ...await writeOne(device, modes, job.base, drawing, o), rewrites: attempt };
          if (result.longestPause < RECOGNITION_DELAY_MS) break;
        }
        onResult(job.base, drawing, result);
      }
    }
    const lost = await device.page.locator('#pen-status').getAttribute('data-lost');
    return Number(lost ?? 0);
  } finally {
    await device.stop();
  }
}

// --- the table -----------------------------------------------------------------------------

const KINDS = ['typed', 'nothing', 'wrong', 'gesture'];
const percent = (n, of) => `${(of ? 100 * n / of : 0).toFixed(1)} %`;

function report(bases, results, o, lost) {
  console.log(`\nOn the page (Chromium, scale ${o.scale}, a pen sample every ${o.sampleMs} ms, ` +
              `${o.strokePause} ms between strokes, ${o.charPause} ms after a character, ` +
              `${o.tapPause} ms after the punctuation tap; seed ` +
              `${o.seed}) beside the panel's reading of the same drawings (velopis-quality):\n`);
  console.log('| Test base | Drawings | Page: typed | nothing | wrong | gesture | ' +
              'Panel: typed | nothing | wrong | gesture | Same outcome |');
  console.log('|---|---|---|---|---|---|---|---|---|---|---|');
  for (const base of bases) {
    const rows = results.filter(r => r.base === base.name);
    const count = (side, kind) => rows.filter(r => r[side].kind === kind).length;
    const same = rows.filter(r => describe(r.page) === describe(r.panel)).length;
    console.log(`| ${base.name} | ${rows.length} | ` +
                KINDS.map(k => percent(count('page', k), rows.length)).join(' | ') + ' | ' +
                KINDS.map(k => percent(count('panel', k), rows.length)).join(' | ') +
                ` | ${percent(same, rows.length)} |`);
  }
  for (const base of bases) {
    const differ = results.filter(r => r.base === base.name && describe(r.page) !== describe(r.panel));
    if (differ.length === 0) continue;
    console.log(`\n${base.name}: ${differ.length} drawings come out otherwise on the page ` +
                '(symbol, index in the base: the panel, the page):');
    for (const r of differ.slice(0, 40)) {
      const late = r.strokePause >= RECOGNITION_DELAY_MS
        ? ` (its strokes ${r.strokePause.toFixed(0)} ms apart on the page)` : '';
      console.log(`  ${r.symbol} #${r.fileIndex}: ${describe(r.panel)} / ${describe(r.page)}${late}`);
    }
  }
  const shown = results.map(r => r.textShown).filter(t => t !== null).sort((a, b) => a - b);
  const at = q => shown.length ? shown[Math.min(shown.length - 1, Math.floor(q * shown.length))].toFixed(1) : '-';
  console.log(`\nLast pen-up to the text changing on the page, ${shown.length} characters: ` +
              `median ${at(0.5)} ms, p95 ${at(0.95)} ms.`);
  for (const base of bases) {
    const late = results.filter(r => r.base === base.name).map(r => r.handledLate).sort((a, b) => a - b);
    console.log(`${base.name}: a pen-down or pen-up of a drawing waited for the page's ` +
                `handler at most ${late[Math.floor(0.95 * (late.length - 1))].toFixed(0)} ms ` +
                `(95th percentile of drawings), ${late[late.length - 1].toFixed(0)} ms at worst.`);
  }
  const slow = results.filter(r => r.strokePause >= RECOGNITION_DELAY_MS);
  const behind = results.filter(r => r.pageBehind);
  const unrestored = results.filter(r => !r.restored);
  const rewrites = results.reduce((n, r) => n + r.rewrites, 0);
  console.log(`Drawings written again because the page saw their strokes ${RECOGNITION_DELAY_MS} ` +
              `ms or more apart (the pace lost before the page): ${rewrites}; still so after ` +
              `three tries: ${slow.length}; the page's text ` +
              `not yet the device's when read: ${behind.length}; modes not put back: ` +
              `${unrestored.length}; pen events the page reported lost: ${lost}.`);
}

async function main() {
  const o = options();
  const bases = findBases(o);
  const panel = panelOutcomes(o, bases);
  const jobs = [];
  for (const base of bases)
    for (let i = 0; i < base.drawings.length; i += 20)
      jobs.push({ base, drawings: base.drawings.slice(i, i + 20).map((d, k) => ({ ...d, sampleIndex: i + k })) });
  const total = jobs.reduce((n, j) => n + j.drawings.length, 0);
  const results = [];
  const started = performance.now();
  const onResult = (base, drawing, page) => {
    const panelOutcome = panel.get(base.name)[drawing.sampleIndex];
    results.push({
      base: base.name, symbol: drawing.symbol, fileIndex: drawing.fileIndex,
      page: { ...page.outcome, kind: kindOf(page.outcome, drawing.symbol) },
      panel: { ...panelOutcome, kind: kindOf(panelOutcome, drawing.symbol) },
      strokePause: page.longestPause, textShown: page.textShown, pageBehind: page.pageBehind,
      restored: page.restored, rewrites: page.rewrites, handledLate: page.handledLate,
    });
    if (results.length % 50 === 0 || results.length === total)
      process.stderr.write(`${results.length} of ${total} drawings written, ` +
                           `${((performance.now() - started) / 1000).toFixed(0)} s\n`);
  };
  const workers = Array.from({ length: Math.min(o.workers, jobs.length) }, () => runWorker(jobs, o, onResult));
  const lost = (await Promise.all(workers)).reduce((a, b) => a + b, 0);
  // Table rows in the order the bases were sampled.
  results.sort((a, b) => a.base.localeCompare(b.base));
  report(bases, results, o, lost);
  if (o.report) writeFileSync(o.report, JSON.stringify({ options: o, results }, null, 1));
}

main().catch(e => {
  console.error(`page_quality: ${e.stack || e}`);
  process.exit(1);
});
