// The panel's modes read off its picture on the page, as its user reads them: the case label at
// the panel's top left ("abc", "Abc", "ABC", "абв" …) with the mark of a pending punctuation sign
// below it, and the label of the language key ("La" or "Ru"). Each is compared with how it looked
// in a known mode; modes a gesture changed are put back with the keys and gestures a user has.
import { PANEL_TOP, tap, writeTimed } from './device_harness.mjs';

// Parts of the panel (panel coordinates) that show the modes and nothing else once the ink of a
// character is gone.
const CASE_AND_PUNCT = { x: 0, y: 0, width: 36, height: 52 };
const LANGUAGE_LABEL = { x: 204, y: 62, width: 18, height: 18 };
const LANGUAGE_KEY = [212, PANEL_TOP + 70];       // screen coordinates
const CASE_GESTURE = [[[50, 72], [50, 56], [50, 40], [50, 24], [50, 8]]];  // bottom to top

export const LANGUAGES = ['Latin', 'Russian'];

// Waits until the page shows the device's newest frame; the text the page shows then.
export async function settledPage(page, address) {
  const res = await fetch(`${address}text`);
  const { version, text } = await res.json();
  await page.waitForFunction(v => {
    const screen = document.getElementById('screen');
    return Number(screen.dataset.version) >= v && screen.complete;
  }, version, { timeout: 5000 });
  const shown = await page.locator('#text').textContent();
  return { text: shown, deviceText: text };
}

async function clip(page, area) {
  const box = await page.locator('#screen').boundingBox();
  const scale = box.width / 240;
  return page.screenshot({ clip: { x: box.x + area.x * scale, y: box.y + (PANEL_TOP + area.y) * scale,
                                   width: area.width * scale, height: area.height * scale } });
}

export class PanelModes {
  // Learns how the modes look on a fresh device (Latin, small letters, no punctuation pending),
  // switching to Russian and back with the language key. `pauseMs` is waited after each change,
  // longer than the recognition delay.
  static async learn(page, address, { pauseMs }) {
    const modes = new PanelModes(page, address, pauseMs);
    for (const language of LANGUAGES) {
      if (language !== LANGUAGES[0]) await modes.pressLanguageKey();
      await settledPage(page, address);
      modes.looks[language] = { plain: await clip(page, CASE_AND_PUNCT),
                                label: await clip(page, LANGUAGE_LABEL) };
    }
    const [latin, russian] = LANGUAGES.map(l => modes.looks[l]);
    if (latin.label.equals(russian.label) || latin.plain.equals(russian.plain))
      throw new Error('the panel looks the same in both languages: its modes cannot be read');
    await modes.pressLanguageKey();
    if ((await modes.read()).language !== LANGUAGES[0])
      throw new Error('the language key did not bring Latin back');
    return modes;
  }

  constructor(page, address, pauseMs) {
    Object.assign(this, { page, address, pauseMs, looks: {} });
  }

  // { language: 'Latin' | 'Russian' | null, plain }: plain when the case is small letters and no
  // punctuation sign is pending.
  async read() {
    await settledPage(this.page, this.address);
    const label = await clip(this.page, LANGUAGE_LABEL);
    const language = LANGUAGES.find(l => this.looks[l].label.equals(label)) ?? null;
    const plain = language !== null &&
      this.looks[language].plain.equals(await clip(this.page, CASE_AND_PUNCT));
    return { language, plain };
  }

  async pressLanguageKey() {
    await tap(this.page, ...LANGUAGE_KEY);
    await this.page.waitForTimeout(this.pauseMs);
  }

  // Puts the panel back into `language` with small letters and nothing pending: the language
  // key, and the case gesture (which a pending punctuation sign takes as its character, and so
  // ends). True when the panel is in that mode.
  async restore(language) {
    for (let attempt = 0; attempt < 4; ++attempt) {
      const seen = await this.read();
      if (seen.language !== language) {
        await this.pressLanguageKey();
      } else if (!seen.plain) {
        await writeTimed(this.page, CASE_GESTURE);
        await this.page.waitForTimeout(this.pauseMs);
      } else {
        return true;
      }
    }
    const seen = await this.read();
    return seen.language === language && seen.plain;
  }
}
