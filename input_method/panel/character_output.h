// The panel's output after a writing pen-up: the stroke rules' decision (character_strokes.h)
// taken on the two recognizers' matches and carried out through the host. Both recognizers must
// have been matched (EndStrokeAndMatch) before.
#pragma once

#include "panel/stroke_decision.h"

void ChooseAndSend();

// Recognises only the ink after the first stroke, on the recognizer of the set `charset`, and
// returns its best (none when the ink has one stroke or the match found nothing).
BestResult RetryLaterStrokes(int32_t charset);
