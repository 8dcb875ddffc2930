// The panel's process-wide state: one PanelStateRecord per process, used only on the thread that
// owns the panel window. Every field starts at 0, false or null when the library is loaded; the
// fields survive Deselect/Select and the destruction of the input-method object.
#pragma once

#include <platform/windows.h>

#include "panel/character_strokes.h"
#include "panel/key_table.h"

inline constexpr int InkBufferSize = 30000;
inline constexpr LONG GlyphSeparatorMark = -2;  // (-2, -2) between two strokes
inline constexpr LONG GlyphEndMark = -1;        // (-1, -1) after the last point
inline constexpr UINT_PTR InkTimerId = 1002;

struct PanelStateRecord {
    // Drawing resources and the host's callback (from Select to Deselect).
    HINSTANCE Instance;
    HWND PanelWindow;
    IIMCallback* HostCallback;  // the host's; no reference of our own is held
    HBITMAP PanelBitmap;
    HDC MemoryDC;
    HGDIOBJ OldBitmap;
    HIMAGELIST WideImages;
    HIMAGELIST NarrowImages;

    // Keys.
    int32_t PanelView;            // WritingView or KeyboardView
    const KeyRecord* PressedKey;  // the key of the current pen-down, null when none
    bool PressingKey;             // a key press is under way (the Shift box may be up)
    bool PenUpWhilePressing;      // the pen was lifted during it

    // Pen input.
    POINT InkBuffer[InkBufferSize];
    int32_t InkPos;       // the next record to write; GlyphEnd is stored here without advancing
    POINT PenDownPoint;   // client point of the last pen-down
    RECT PressedKeyRect;  // the rectangle of PressedKey
    bool Writing;
    bool InLetterZone;
    CharacterProgress Character;  // the strokes of the character being written
    LONGLONG PenDownTime;
    LONGLONG LastPenUpTime;
    float RecognitionDelay;  // seconds
    bool TimerRunning;

    // Sets and modes.
    int32_t CurrentCharset;
    int32_t SavedCharset;
    int32_t InputLanguage;  // 0 Latin, 1 Russian
    int32_t CaseMode;
    // The character being written used up the one-capital mode at its first stroke; its
    // continuation is a capital too.
    bool CapitalTaken;
    bool ShowLaterStrokesOnly;
};

extern PanelStateRecord PanelState;

// The modes of PanelState as the stroke rules take them, and back.
StrokeModes CurrentModes();
void ApplyModes(const StrokeModes& modes);

// Invalidates the whole panel window with erasing and paints it before returning.
void Repaint();
