'use strict';
// The guide card beside the screen: every symbol of the set the panel is writing in, one picture
// per way of writing it, each stroke from its start (a dot) in its direction (an arrow), a later
// stroke numbered; and the gestures. Drawn here from the points of the device's working glyphs
// files (GET /guide), fetched again only when the device says the card changed. The card never
// waits on or delays the screen's frames: it is looked at after a frame has been shown.
(() => {
  const FRAME_W = 102, FRAME_H = 80;   // the symbol editor's glyph frame, in glyphs-file points
  const SCALE = 0.55;
  const STROKE_COLOURS = ['#1b4f9c', '#c2410c', '#15803d', '#7e22ce'];
  const SET_TITLES = { Latin: 'Latin letters', Russian: 'Russian letters',
                       Number: 'Digits and signs (the “123” zone)',
                       Punct: 'Punctuation (one character after the punctuation gesture)' };
  const GESTURES = [
    ['s', 'space', 'a straight line from left to right'],
    ['b', 'backspace', 'a straight line from right to left'],
    ['r', 'Enter', 'down a little, then a longer stroke to the left'],
    ['h', 'case', 'a line from bottom to top: one capital (Abc), then all capitals (ABC), then small letters (abc)'],
    ['l', 'language', 'a rising diagonal: Latin (La) ↔ Russian (Ru)'],
    ['p', 'punctuation', 'the next character is read as punctuation (the mark in the letters zone)'],
  ];

  const card = document.getElementById('guide-card');
  const title = document.getElementById('guide-title');
  const note = document.getElementById('guide-note');
  const gestures = document.getElementById('guide-gestures');
  const screen = document.getElementById('screen');

  // The way's points fitted to the picture, magnified at most MAX_ZOOM times the glyph frame so
  // that a dot or a comma stays small beside a letter.
  const MAX_ZOOM = 2.2;
  function bounds(strokes) {
    let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
    for (const s of strokes) for (const [x, y] of s) {
      minX = Math.min(minX, x); minY = Math.min(minY, y);
      maxX = Math.max(maxX, x); maxY = Math.max(maxY, y);
    }
    if (minX === Infinity) return { minX: 0, minY: 0, w: 0, h: 0, scale: 1 };
    const w = maxX - minX, h = maxY - minY;
    return { minX, minY, w, h,
             scale: Math.min(MAX_ZOOM, FRAME_W / (w || 1), FRAME_H / (h || 1)) };
  }

  function arrowHead(ctx, from, to, size) {
    const a = Math.atan2(to[1] - from[1], to[0] - from[0]);
    ctx.beginPath();
    ctx.moveTo(to[0], to[1]);
    ctx.lineTo(to[0] - size * Math.cos(a - 0.5), to[1] - size * Math.sin(a - 0.5));
    ctx.lineTo(to[0] - size * Math.cos(a + 0.5), to[1] - size * Math.sin(a + 0.5));
    ctx.closePath();
    ctx.fill();
  }

  // A point some way back along the polyline from its end, for the arrow's direction.
  function pointBefore(points, distance) {
    let left = distance;
    for (let i = points.length - 1; i > 0; --i) {
      const d = Math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
      if (d >= left) {
        const t = left / d;
        return [points[i][0] + (points[i - 1][0] - points[i][0]) * t,
                points[i][1] + (points[i - 1][1] - points[i][1]) * t];
      }
      left -= d;
    }
    return points[0];
  }

  // Draws one way: strokes in file coordinates, onto a new canvas.
  function drawWay(strokes, scale = SCALE) {
    const canvas = document.createElement('canvas');
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(FRAME_W * scale), h = Math.round(FRAME_H * scale);
    canvas.width = w * ratio; canvas.height = h * ratio;
    canvas.style.width = `${w}px`; canvas.style.height = `${h}px`;
    const ctx = canvas.getContext('2d');
    ctx.scale(ratio, ratio);
    const b = bounds(strokes);
    const k = scale * b.scale * 0.84;
    // Centred in the picture.
    const left = (w - b.w * k) / 2, top = (h - b.h * k) / 2;
    const map = ([x, y]) => [left + (x - b.minX) * k, top + (y - b.minY) * k];
    strokes.forEach((stroke, i) => {
      if (stroke.length === 0) return;
      const pts = stroke.map(map);
      const colour = STROKE_COLOURS[i % STROKE_COLOURS.length];
      ctx.strokeStyle = ctx.fillStyle = colour;
      ctx.lineWidth = 1.6; ctx.lineJoin = ctx.lineCap = 'round';
      ctx.beginPath();
      pts.forEach(([x, y], j) => (j ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
      ctx.stroke();
      if (pts.length > 1) arrowHead(ctx, pointBefore(pts, 6), pts[pts.length - 1], 5);
      ctx.beginPath();
      ctx.arc(pts[0][0], pts[0][1], 2.6, 0, 2 * Math.PI);
      ctx.fill();
      if (strokes.length > 1) {
        ctx.font = 'bold 9px system-ui, sans-serif';
        ctx.fillText(String(i + 1), pts[0][0] + 3, pts[0][1] - 3);
      }
    });
    return canvas;
  }

  function waysLabel(way, total) {
    return `${way.samples} of ${total} sample${total === 1 ? '' : 's'} written this way`;
  }

  function symbolCell(symbol) {
    const cell = document.createElement('figure');
    cell.className = 'guide-symbol';
    cell.dataset.symbol = symbol.symbol;
    const total = symbol.ways.reduce((n, w) => n + w.samples, 0);
    for (const way of symbol.ways) {
      const c = drawWay(way.strokes);
      c.title = waysLabel(way, total);
      c.setAttribute('role', 'img');
      c.setAttribute('aria-label', `“${symbol.symbol}”: ${way.strokes.length} stroke${way.strokes.length === 1 ? '' : 's'}`);
      cell.append(c);
    }
    const caption = document.createElement('figcaption');
    caption.textContent = symbol.symbol;
    cell.append(caption);
    return cell;
  }

  function showGestures(drawn) {
    const bySymbol = new Map(drawn.symbols.map(s => [s.symbol, s]));
    gestures.replaceChildren();
    for (const [code, name, line] of GESTURES) {
      const row = document.createElement('li');
      row.dataset.gesture = name;
      const symbol = bySymbol.get(code);
      if (symbol && symbol.ways.length) row.append(drawWay(symbol.ways[0].strokes, 0.4));
      const text = document.createElement('span');
      text.innerHTML = '<b></b> ';
      text.firstChild.textContent = name;
      text.append(line);
      row.append(text);
      gestures.append(row);
    }
  }

  let version = 0, inFlight = false, again = false, lastAsked = 0;
  async function refresh() {
    if (inFlight) { again = true; return; }
    inFlight = true;
    lastAsked = performance.now();
    try {
      const res = await fetch(`/guide?known=${version}`, { cache: 'no-store' });
      if (res.status === 200) {
        const doc = await res.json();
        version = doc.version;
        // Built off the frame's path: the next idle moment, or the next animation frame.
        (window.requestIdleCallback || requestAnimationFrame)(() => show(doc));
      }
    } catch (e) {
      // The device is not answering; the frame loop says so, and the next frame asks again.
    }
    inFlight = false;
    if (again) { again = false; refresh(); }
  }

  function show(doc) {
    const set = doc.card.set;
    card.dataset.set = set;
    title.textContent = SET_TITLES[set] || set;
    note.textContent = doc.card.note || '';
    note.hidden = !doc.card.note;
    card.replaceChildren(...doc.card.symbols.map(symbolCell));
    showGestures(doc.gestures);
  }

  // At most a few looks a second, each after a frame was shown.
  let timer = null;
  new MutationObserver(() => {
    if (timer) return;
    const wait = Math.max(0, 200 - (performance.now() - lastAsked));
    timer = setTimeout(() => { timer = null; refresh(); }, wait);
  }).observe(screen, { attributes: true, attributeFilter: ['data-version'] });
  // A file the device reads again after its frame was shown is found by the next look.
  setInterval(refresh, 1500);
  refresh();

  window.velopisGuide = { drawWay };
})();
