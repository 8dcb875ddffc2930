// A word written letter by letter with the default Latin set's own ways of writing, through the
// page, as a person who writes the letters that way would.
import { test, before, after } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startDevice, write, waitForText, artefactPath } from './device_harness.mjs';
import { readAlphabet, place } from './alphabet_source.mjs';

const latin = readAlphabet(fileURLToPath(new URL('../../../data/alphabets/eng.txt', import.meta.url)));

let device;
before(async () => { device = await startDevice(); });
after(async () => { await device?.stop(); });

test('a word in the default Latin set', async () => {
  let written = '';
  for (const letter of 'velopis') {
    await device.page.waitForTimeout(400);  // past the recognition delay: a new character
    await write(device.page, place(latin.get(letter)[0]), { pauseMs: 60 });
    written += letter;
    await waitForText(device.page, written);
  }
  await device.page.locator('#screen').screenshot({ path: artefactPath('word.png') });
});
