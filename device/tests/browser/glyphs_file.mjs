// Glyphs files as the panel writes them: a record "#Char " symbol and a line end, then "x,y;"
// per entry in the zone's pixels, "-2,-2;" between two strokes and "-1,-1;" at the end.
const RECORD = /#Char[ \t]+(\S+)[ \t]*\r?\n([-0-9,;\s]*)/g;

// The drawings of a glyphs file: [{ symbol, strokes: [[[x, y], ...], ...] }], in file order.
export function parseGlyphs(text) {
  const drawings = [];
  for (const [, symbol, body] of text.matchAll(RECORD)) {
    const strokes = [[]];
    for (const entry of body.split(';')) {
      const m = entry.trim().match(/^(-?\d+),(-?\d+)$/);
      if (!m) continue;
      const x = Number(m[1]), y = Number(m[2]);
      if (x === -1) break;
      if (x === -2) strokes.push([]);
      else strokes[strokes.length - 1].push([x, y]);
    }
    drawings.push({ symbol, strokes: strokes.filter(s => s.length > 0) });
  }
  return drawings;
}

// The same records back, a line end after every 40th entry as the panel writes them.
export function formatGlyphs(drawings) {
  let out = '';
  for (const { symbol, strokes } of drawings) {
    const entries = strokes.flatMap((s, i) => [...(i > 0 ? [[-2, -2]] : []), ...s]);
    out += `#Char ${symbol}\n`;
    entries.forEach(([x, y], i) => { out += `${x},${y};${(i + 1) % 40 === 0 ? '\n' : ''}`; });
    out += '-1,-1;\n';
  }
  return out;
}
