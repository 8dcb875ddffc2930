// The decision after a writing pen-up: a confident gesture becomes its action, otherwise the
// best candidate of the stroke's own set becomes one character, with its key and case, sent
// through the host. Both recognizers must have been matched (EndStrokeAndMatch) before.
#pragma once

#include <platform/wintypes.h>

inline constexpr int GestureScoreLimit = 30000;    // a gesture is taken below this score
inline constexpr int CharacterScoreLimit = 60000;  // a character is taken up to this score

void ChooseAndSend();

// Recognises only the ink after the first stroke, on the recognizer of the current set, and
// returns its best candidate (0 when the ink has one stroke or the match found nothing).
WCHAR RetryLaterStrokes();
