// Reads the ways of writing of an alphabet source (data/alphabets/*.txt) into polylines, so a
// browser test can write a word the way the default set describes its letters:
//   m x y | l x y | a cx cy rx ry from to | q x1 y1 x y, strokes separated by '/',
// coordinates in the letter's unit box, angles in degrees (0 right, 90 down).
import { readFileSync } from 'node:fs';

function strokePoints(tokens) {
  const points = [];
  const at = () => points[points.length - 1];
  for (let i = 0; i < tokens.length;) {
    const op = tokens[i++];
    const n = k => tokens.slice(i, i += k).map(Number);
    if (op === 'm' || op === 'l') {
      const [x, y] = n(2);
      points.push([x, y]);
    } else if (op === 'a') {
      const [cx, cy, rx, ry, from, to] = n(6);
      const steps = Math.max(8, Math.ceil(Math.abs(to - from) / 10));
      for (let s = 0; s <= steps; ++s) {
        const a = (from + (to - from) * s / steps) * Math.PI / 180;
        points.push([cx + rx * Math.cos(a), cy + ry * Math.sin(a)]);
      }
    } else if (op === 'q') {
      const [x1, y1, x, y] = n(4);
      const [x0, y0] = at();
      for (let s = 1; s <= 8; ++s) {
        const t = s / 8, u = 1 - t;
        points.push([u * u * x0 + 2 * u * t * x1 + t * t * x, u * u * y0 + 2 * u * t * y1 + t * t * y]);
      }
    } else {
      throw new Error(`unknown command ${op}`);
    }
  }
  return points;
}

// symbol → its ways, each a list of strokes in the unit box, in source order.
export function readAlphabet(path) {
  const ways = new Map();
  for (const raw of readFileSync(path, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line || /^(set|symbols|slant)\s/.test(line)) continue;  // statements, not ways
    const [symbol, ...rest] = line.split(/\s+/);
    const strokes = rest.join(' ').split('/').map(s => strokePoints(s.trim().split(/\s+/)));
    if (!ways.has(symbol)) ways.set(symbol, []);
    ways.get(symbol).push(strokes);
  }
  return ways;
}

// A way placed in the letters zone: the unit box at (left, top), width by height pixels.
export function place(way, { left = 28, top = 10, width = 44, height = 58 } = {}) {
  return way.map(stroke => stroke.map(([x, y]) => [left + x * width, top + y * height]));
}
