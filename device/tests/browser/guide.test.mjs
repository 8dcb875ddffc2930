// The guide card and practice mode on the device's page: the card follows the panel's set, shows
// a symbol added in the symbol editor as it was drawn, and practice mode reads back what the
// recogniser made of a written letter.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDevice, tap, write, pagePoint, waitForText, waitForWindow, artefactPath, arc }
  from './device_harness.mjs';

const LANGUAGE_KEY = [212, 310];
const VIEW_SWITCH_KEY = [230, 310];
const SECTION_KEY = [110, 310];          // "§" on the symbol keyboard (last row, sixth key)
const OPTIONS_BUTTON = [205, 12];
const EDIT_BUTTON = [120, 209];          // "Правка" in the settings
const ADD_BUTTON = [120, 179];           // "Добавить" in the symbol and edit-symbol dialogs
const ADD_DIALOG_OK = [120, 138];
const STROKE_EDITOR_OK = [120, 209];
const TITLE_BAR_OK = [225, 38];
const NEW_CHARACTER_PAUSE = 400;

const letterC = [arc(50, 38, 17, 24, -40, -320)];

let device;
before(async () => { device = await startDevice(); });
after(async () => { await device?.stop(); });

async function waitForCard(page, set) {
  await page.waitForFunction(s => document.getElementById('guide-card').dataset.set === s, set,
                             { timeout: 10000 });
}

async function cardSymbols(page) {
  return page.$$eval('#guide-card figure', cells => cells.map(c => c.dataset.symbol));
}

// Draws one stroke in screen coordinates (the stroke editor's frame lies above the panel).
async function drawOnScreen(page, points) {
  let p = await pagePoint(page, ...points[0]);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  for (const [x, y] of points.slice(1)) {
    p = await pagePoint(page, x, y);
    await page.mouse.move(p.x, p.y, { steps: 3 });
  }
  await page.mouse.up();
}

test('the card shows the Latin set with its gestures', async () => {
  const { page } = device;
  await waitForCard(page, 'Latin');
  const symbols = await cardSymbols(page);
  for (const letter of ['a', 'c', 'k', 'z']) assert.ok(symbols.includes(letter), letter);
  assert.ok(!symbols.includes('я'));
  // Every picture is one way: a symbol has at least one, and a drawn stroke to show.
  assert.equal(await page.locator('#guide-card figure:not(:has(canvas))').count(), 0);
  const gestures = await page.$$eval('#guide-gestures li', rows => rows.map(r => r.dataset.gesture));
  assert.deepEqual(gestures, ['space', 'backspace', 'Enter', 'case', 'language', 'punctuation']);
  assert.equal(await page.locator('#guide-gestures li canvas').count(), 6);
  assert.ok(await page.locator('#guide-note').isHidden());
});

test('the language key turns the card to the Russian set and back', async () => {
  const { page } = device;
  await tap(page, ...LANGUAGE_KEY);
  await waitForCard(page, 'Russian');
  const symbols = await cardSymbols(page);
  for (const letter of ['я', 'ж', 'х', 'к']) assert.ok(symbols.includes(letter), letter);
  assert.ok(!symbols.includes('z'));
  await page.screenshot({ path: artefactPath('guide-russian.png') });
  await tap(page, ...LANGUAGE_KEY);
  await waitForCard(page, 'Latin');
});

test('a damaged glyphs file shows the symbols it can and a note', async () => {
  const { page } = device;
  appendFileSync(join(device.root, 'Program Files', 'Velopis', 'trov_glyphs_rus.txt'),
                 '#Char ы\n12,7;13,x\u0001\u00ff;;#Char\n-5');
  await tap(page, ...LANGUAGE_KEY);
  await waitForCard(page, 'Russian');
  await page.waitForFunction(() => !document.getElementById('guide-note').hidden, null,
                             { timeout: 10000 });
  assert.match(await page.locator('#guide-note').textContent(), /damaged/);
  const symbols = await cardSymbols(page);
  for (const letter of ['я', 'ж', 'х', 'к']) assert.ok(symbols.includes(letter), letter);
  await tap(page, ...LANGUAGE_KEY);
  await waitForCard(page, 'Latin');
  assert.ok(await page.locator('#guide-note').isHidden());
});

test('a symbol added in the symbol editor shows on the card as it was drawn', async () => {
  const { page } = device;
  assert.ok(!(await cardSymbols(page)).includes('§'));
  await tap(page, ...OPTIONS_BUTTON);
  await waitForWindow(page, 'Главное окно настроек');
  await tap(page, ...EDIT_BUTTON);            // the selected set is "Английский"
  await waitForWindow(page, 'Редактор символов');
  await tap(page, ...ADD_BUTTON);
  await waitForWindow(page, 'Добавление символа');
  await tap(page, ...VIEW_SWITCH_KEY);        // the panel is up for the symbol's field
  await page.waitForTimeout(200);
  await tap(page, ...SECTION_KEY);
  await page.waitForTimeout(200);
  await tap(page, ...ADD_DIALOG_OK);
  await waitForWindow(page, 'Редактирование символа');
  await tap(page, ...ADD_BUTTON);
  await waitForWindow(page, 'Редактор росчерка');
  // A zigzag like no letter, so that the editor takes it as a sample of its own.
  await drawOnScreen(page, [[75, 120], [90, 180], [105, 120], [120, 180], [135, 120], [150, 180],
                            [165, 120]]);
  await tap(page, ...STROKE_EDITOR_OK);
  await waitForWindow(page, 'Редактирование символа');
  for (const caption of ['Редактор символов', 'Главное окно настроек', 'Notes']) {
    await tap(page, ...TITLE_BAR_OK);
    await waitForWindow(page, caption);
  }
  await page.waitForFunction(() => document.querySelector('#guide-card figure[data-symbol="§"] canvas'),
                             null, { timeout: 10000 });
  assert.equal(await page.locator('#guide-card figure[data-symbol="§"] canvas').count(), 1);
});

test('practice mode shows the candidates and scores of a written letter', async () => {
  const { page } = device;
  assert.ok(await page.locator('#practice').isHidden());   // off until switched on
  await page.click('#practice-toggle');
  await page.evaluate(() => window.scrollTo(0, 0));   // back to the screen after the click
  await page.waitForTimeout(NEW_CHARACTER_PAUSE);
  await write(page, letterC);
  await waitForText(page, 'c');
  await page.waitForFunction(() => document.querySelector('#practice-candidates li[data-symbol]'),
                             null, { timeout: 10000 });
  const candidates = await page.$$eval('#practice-candidates li', rows =>
    rows.map(r => ({ symbol: r.dataset.symbol, score: Number(r.dataset.score) })));
  assert.ok(candidates.length >= 1 && candidates.length <= 5);
  assert.equal(candidates[0].symbol, 'c');
  assert.ok(candidates[0].score <= 60000, String(candidates[0].score));
  for (let i = 1; i < candidates.length; ++i) assert.ok(candidates[i].score >= candidates[i - 1].score);
  const gestures = await page.locator('#practice-gestures li').count();
  assert.ok(gestures >= 1 && gestures <= 5);
  assert.match(await page.locator('#practice-limits').textContent(), /30000.*60000/);
  assert.match(await page.locator('#practice-verdict').textContent(), /“c”/);
  await page.setViewportSize({ width: 1500, height: 900 });
  await page.waitForTimeout(300);
  await page.screenshot({ path: artefactPath('guide-page.png') });
});

test('the screen stays under the pen when the card turns to another set', async () => {
  const { page } = device;
  if (await page.locator('#practice').isVisible()) await page.click('#practice-toggle');
  // Scale 3 in a window that shows the screen whole but not the page: scrolled to its end, a
  // shorter page would scroll back and move the screen.
  await page.setViewportSize({ width: 1400, height: 1200 });
  await page.click('button[data-scale="3"]');
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await waitForCard(page, 'Latin');
  const before = await page.locator('#screen').boundingBox();
  await page.waitForTimeout(NEW_CHARACTER_PAUSE);
  await tap(page, 50, 280);   // the punctuation gesture: the card shows the Punct set
  await waitForCard(page, 'Punct');
  await page.waitForTimeout(100);
  assert.deepEqual(await page.locator('#screen').boundingBox(), before);
});
