// The keys of the panel's two views, as constant data.
//
// Each view has four rows of keys; a row is a run of KeyRecords ending with a record whose Vk is
// '#' (KeyRowEnd) and whose Left is 239. A key spans from its own Left to the Left of the next
// record; row i spans y from RowBounds[i] to RowBounds[i + 1]. This header depends on nothing but
// the platform's base types, so that the bitmap generator can draw the labels from the same table.
#pragma once

#include <platform/wintypes.h>

enum PanelViewId : int32_t { WritingView = 0, KeyboardView = 1 };

inline constexpr int32_t KEYF_SENDVK = 1;     // sent with SendVirtualKey
inline constexpr int32_t KEYF_REDRAWALL = 8;  // pressing and releasing redraw the whole panel

inline constexpr BYTE KeyRowEnd = 0x23;      // '#': the record that closes a row
inline constexpr BYTE ViewSwitchVk = 0x04;   // the key that toggles the two views
inline constexpr BYTE LanguageKeyVk = 0x3F;  // writing view: toggles InputLanguage

inline constexpr int KeyRowCount = 4;
inline constexpr int KeyRowCapacity = 15;

struct KeyRecord {
    BYTE Vk;
    int32_t Char;
    int32_t ShiftedChar;
    int32_t Flags;
    int32_t Left;
};

extern const KeyRecord KeyTable[2][KeyRowCount][KeyRowCapacity];
extern const int32_t RowBounds[KeyRowCount + 1];
