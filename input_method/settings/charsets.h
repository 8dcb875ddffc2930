// The five character sets, their files in the install folder, and the table of the four sets
// that the settings dialog and the symbol editors can choose, edit and restore.
//
// Every set has a working strokes file (what the panel loads), a working glyphs file (what the
// symbol editor reads and writes) and a default copy of each ("__" files) that nothing writes and
// from which the working copies are restored. All paths are fixed handheld paths.
#pragma once

#include <platform/wintypes.h>

#include <cstdint>

// Index of a set's recognizer, and the order in which the panel loads them.
enum CharsetId : int32_t { Latin = 0, Russian = 1, Number = 2, HardCore = 3, Punct = 4 };
inline constexpr int32_t CharsetCount = 5;

struct CharsetEntry {
    LPCWSTR Name;
    LPCWSTR DefaultStrokesFile;
    LPCWSTR DefaultGlyphsFile;
    LPCWSTR StrokesFile;
    LPCWSTR GlyphsFile;
    int32_t CharsetId;
};

inline constexpr int32_t CharsetTableSize = 4;
// Rows in the order the dialogs list them: Russian, Latin, Number, Punct.
extern const CharsetEntry CharsetTable[CharsetTableSize];

// The gesture set has no row: it is never chosen, edited or restored from the dialogs.
extern const LPCWSTR HardCoreStrokesFile;
extern const LPCWSTR HardCoreGlyphsFile;
extern const LPCWSTR HardCoreDefaultStrokesFile;
extern const LPCWSTR HardCoreDefaultGlyphsFile;

// The install folder and the panel's module in it.
extern const LPCWSTR InstallFolder;
extern const LPCWSTR ModulePath;

// Row of CharsetTable that the symbol editor works on; -1 until the settings dialog sets it.
extern int32_t CurrentEditCharset;

// The first row whose Name equals name exactly (code unit by code unit), or -1.
int32_t FindCharsetByName(LPCWSTR name);
