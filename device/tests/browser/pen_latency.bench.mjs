// Benchmark: pointer-up to the character on the page, through Chromium. Writes "c" on the
// device's page again and again with the mouse and times, in the page, from the pointerup event
// to the moment the page shows the new text. Prints the median and the 95th percentile.
//
//   VELOPIS_DEVICE=build/device/velopis-device node device/tests/browser/pen_latency.bench.mjs [COUNT]
import { startDevice, write } from './device_harness.mjs';

const count = Number(process.argv[2] ?? 60);
const letterC = [[[67, 23], [60, 17], [50, 15], [40, 18], [35, 30], [34, 40], [37, 52], [45, 60],
                  [55, 61], [64, 56]]];

const device = await startDevice();
try {
  const { page } = device;
  await page.evaluate(() => {
    window.penLatencies = [];
    let upAt = null;
    document.getElementById('screen').addEventListener('pointerup', e => { upAt = e.timeStamp; });
    new MutationObserver(() => {
      if (upAt === null) return;
      window.penLatencies.push(performance.now() - upAt);
      upAt = null;
    }).observe(document.getElementById('text'), { childList: true, characterData: true, subtree: true });
  });
  for (let i = 0; i < count; ++i) {
    await page.waitForTimeout(350);  // past the recognition delay: a character of its own
    await write(page, letterC);
    await page.waitForFunction(n => window.penLatencies.length > n, i, { timeout: 5000 });
  }
  const ms = (await page.evaluate(() => window.penLatencies)).sort((a, b) => a - b);
  const at = q => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  console.log(`pointer-up to the character on the page, ${ms.length} characters: ` +
              `median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms, ` +
              `max ${ms[ms.length - 1].toFixed(1)} ms`);
} finally {
  await device.stop();
}
