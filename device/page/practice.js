'use strict';
// Practice mode, off until switched on: after each character written on the panel it shows what
// the recogniser was given (the ink as the engine saw it, in the zone's coordinates), the best
// five candidates of the set and of the gestures with their scores, and the panel's limits
// (GET /practice), so that a writer sees why a character came out as it did.
(() => {
  const toggle = document.getElementById('practice-toggle');
  const view = document.getElementById('practice');
  const ink = document.getElementById('practice-ink');
  const summary = document.getElementById('practice-summary');
  const setList = document.getElementById('practice-candidates');
  const gestureList = document.getElementById('practice-gestures');
  const limits = document.getElementById('practice-limits');
  const verdict = document.getElementById('practice-verdict');
  const screen = document.getElementById('screen');

  let version = 0, inFlight = false, again = false, observer = null, poll = null;

  function rows(list, candidates, limitText) {
    list.replaceChildren();
    if (!candidates.length) {
      const li = document.createElement('li');
      li.textContent = 'no candidate';
      list.append(li);
      return;
    }
    for (const c of candidates) {
      const li = document.createElement('li');
      li.dataset.symbol = c.symbol;
      li.dataset.score = String(c.score);
      li.className = c.within_limit ? 'within' : 'beyond';
      const name = c.action ? `${c.action} (“${c.symbol}”)` : `“${c.symbol}”`;
      li.textContent = `${name}: ${c.score} ${c.within_limit ? '✓' : `✗ ${limitText}`}`;
      list.append(li);
    }
  }

  function show(doc) {
    view.dataset.version = String(doc.version);
    if (!doc.version) {
      summary.textContent = 'Write a character on the panel.';
      return;
    }
    const best = doc.candidates[0], gesture = doc.gestures[0];
    summary.textContent = `Read with the ${doc.set} set${doc.continued ? ', both strokes as one' : ''}. ` +
      (best ? `Best: “${best.symbol}” (${best.score}).` : 'The set found no candidate.') +
      (gesture ? ` Best gesture: ${gesture.action || `“${gesture.symbol}”`} (${gesture.score}).` : '');
    verdict.textContent = `The panel makes of it: ${doc.verdict.text}.`;
    verdict.dataset.kind = doc.verdict.kind;
    rows(setList, doc.candidates, `above ${doc.limits.character}`);
    rows(gestureList, doc.gestures, `not below ${doc.limits.gesture}`);
    limits.textContent = `A gesture is taken below ${doc.limits.gesture}; a character up to ` +
      `${doc.limits.character}. Lower scores are closer.`;
    ink.replaceChildren(window.velopisGuide.drawWay([doc.ink], 1.2));
  }

  async function refresh() {
    if (inFlight) { again = true; return; }
    inFlight = true;
    try {
      const res = await fetch(`/practice?known=${version}`, { cache: 'no-store' });
      if (res.status === 200) {
        const doc = await res.json();
        version = doc.version;
        show(doc);
      }
    } catch (e) {
      // The device is not answering; asked again at the next frame.
    }
    inFlight = false;
    if (again) { again = false; refresh(); }
  }

  function setPractice(on) {
    toggle.setAttribute('aria-pressed', String(on));
    view.hidden = !on;
    if (on && !observer) {
      observer = new MutationObserver(() => refresh());
      observer.observe(screen, { attributes: true, attributeFilter: ['data-version'] });
      poll = setInterval(refresh, 1000);
      refresh();
    } else if (!on && observer) {
      observer.disconnect();
      clearInterval(poll);
      observer = null;
    }
  }
  toggle.addEventListener('click', () => setPractice(toggle.getAttribute('aria-pressed') !== 'true'));
  setPractice(false);
})();
