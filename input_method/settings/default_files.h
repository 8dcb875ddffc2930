// Keeping the working files of the character sets present, and restoring a set's defaults.
#pragma once

#include <cstdint>

// For every set (the CharsetTable rows in order, then the gesture set): a working strokes file,
// then a working glyphs file, that cannot be opened for reading is copied from its default copy.
// A file that opens is left alone even if empty or damaged; failed copies are ignored. Called
// once when the panel's library is loaded, before the recognizers load their files.
void EnsureWorkingFiles();

// Asks "Вы действительно хотите восстановить исходные настройки для текущего набора символов?"
// (caption "Внимание!", Yes/No, owned by the foreground window). On Yes: sets IsNeedUpdate, then
// copies the row's default glyphs file and then its default strokes file over the working ones.
// Any other answer changes nothing. index must be a row of CharsetTable (VERIFY).
void RestoreCharsetDefaults(int32_t index);
