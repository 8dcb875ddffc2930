// The settings chain opened from the device: settings, symbol editor, edit-symbol dialog and
// stroke editor, each reached by tapping as a person would, and back to writing.
import { test, before, after } from 'node:test';
import { startDevice, tap, write, waitForText, waitForWindow, artefactPath } from './device_harness.mjs';

// Screen positions of the controls tapped (the dialogs fill the screen below the title bar).
const OPTIONS_BUTTON = [205, 12];
const FIRST_BUTTON_BELOW_VIEW = [120, 209];   // "Правка" in the settings, "Править" in the editors
const TITLE_BAR_OK = [225, 38];

let device;
before(async () => { device = await startDevice(); });
after(async () => { await device?.stop(); });

async function step(caption, screenshot) {
  await waitForWindow(device.page, caption);
  await device.page.locator('#screen').screenshot({ path: artefactPath(screenshot) });
}

test('from the options to the stroke editor and back to writing', async () => {
  await tap(device.page, ...OPTIONS_BUTTON);
  await step('Главное окно настроек', 'options-settings.png');
  await tap(device.page, ...FIRST_BUTTON_BELOW_VIEW);
  await step('Редактор символов', 'options-symbol-editor.png');
  await tap(device.page, ...FIRST_BUTTON_BELOW_VIEW);
  await step('Редактирование символа', 'options-edit-symbol.png');
  await tap(device.page, ...FIRST_BUTTON_BELOW_VIEW);
  await step('Редактор росчерка', 'options-stroke-editor.png');

  for (const caption of ['Редактирование символа', 'Редактор символов', 'Главное окно настроек',
                         'Notes']) {
    await tap(device.page, ...TITLE_BAR_OK);
    await waitForWindow(device.page, caption);
  }
  await device.page.waitForTimeout(400);
  await write(device.page, [[[67, 23], [60, 17], [50, 15], [40, 18], [35, 30], [34, 40],
                             [37, 52], [45, 60], [55, 61], [64, 56]]]);
  await waitForText(device.page, 'c');
  await device.page.screenshot({ path: artefactPath('options-back-to-writing.png') });
});
