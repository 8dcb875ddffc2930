// The panel's output after a writing pen-up: the stroke's decision (stroke_decision.h) taken on
// the two recognizers' matches and carried out through the host. Both recognizers must have been
// matched (EndStrokeAndMatch) before.
#pragma once

#include <platform/wintypes.h>

void ChooseAndSend();

// Recognises only the ink after the first stroke, on the recognizer of the current set, and
// returns its best candidate (0 when the ink has one stroke or the match found nothing).
WCHAR RetryLaterStrokes();
