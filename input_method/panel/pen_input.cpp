#include "panel/pen_input.h"

#include <platform/windows.h>

#include <algorithm>
#include <limits>

#include "panel/character_output.h"
#include "panel/charset_recognizer.h"
#include "panel/host_output.h"
#include "panel/ink.h"
#include "panel/keys.h"
#include "panel/painting.h"
#include "panel/panel_state.h"

namespace {

// The recognizer of the set that reads the stroke being written.
CharsetRecognizer& CurrentRecognizer() {
    return *GetCharsetRecognizer(PanelState.Character.strokeCharset, false);
}
CharsetRecognizer& GestureRecognizer() {
    return *GetCharsetRecognizer(HardCore, false);
}

LONGLONG PerformanceCounter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// A point of the panel window's client area, the nearest one for a point outside it: the ink's
// marks are negative, and no stored point may be taken for one.
POINT ClampToPanel(POINT pt) {
    RECT client = {};
    GetClientRect(PanelState.PanelWindow, &client);
    pt.x = std::max(client.left, std::min(pt.x, client.right - 1));
    pt.y = std::max(client.top, std::min(pt.y, client.bottom - 1));
    return pt;
}

// A second stroke within the delay: the first stroke's ink is fed again, and the new stroke
// follows it, so that each recognizer sees both as one continuous stroke.
void ContinueCharacter(POINT at) {
    PanelStateRecord& p = PanelState;
    CharsetRecognizer& own = CurrentRecognizer();
    CharsetRecognizer& gestures = GestureRecognizer();
    BeginStroke(own);
    BeginStroke(gestures);
    const LONG origin = ZoneOrigin(p.InLetterZone);
    for (p.InkPos = 0; p.InkPos < InkBufferSize; ++p.InkPos) {
        const POINT& pt = p.InkBuffer[p.InkPos];
        if (pt.x == GlyphEndMark || pt.y == GlyphEndMark) break;
        if (pt.x == GlyphSeparatorMark || pt.y == GlyphSeparatorMark) continue;
        AddPoint(own, pt.x - origin, pt.y);
        AddPoint(gestures, pt.x - origin, pt.y);
    }
    if (p.InkPos >= InkBufferSize) p.InkPos = InkBufferSize - 1;  // a buffer without an end mark
    AppendInk(GlyphSeparatorMark, GlyphSeparatorMark);
    AppendInk(at.x, at.y);
    StoreGlyphEnd();
    AddPoint(own, at.x - origin, at.y);
}

// A stroke that began a character and never moved (a tap) delivered no sample: its pen-down point
// becomes its ink, so that the recognizers read a dot where it was, and a second stroke within the
// delay (the second dot of a colon) is read with it instead of alone.
void KeepTapPoint() {
    PanelStateRecord& p = PanelState;
    const POINT at = ClampToPanel(p.PenDownPoint);
    const LONG origin = ZoneOrigin(p.InLetterZone);
    AppendInk(at.x, at.y);
    StoreGlyphEnd();
    AddPoint(CurrentRecognizer(), at.x - origin, at.y);
    AddPoint(GestureRecognizer(), at.x - origin, at.y);
}

void NewCharacter() {
    PanelStateRecord& p = PanelState;
    p.InkPos = 0;
    Repaint();
    BeginStroke(CurrentRecognizer());
    BeginStroke(GestureRecognizer());
}

UINT InkTimerElapse() {
    const float ms = PanelState.RecognitionDelay * 1000.0f;
    // A Delay too large for a timer is capped rather than converted out of range.
    if (!(ms >= 0.0f)) return 0;
    if (ms >= 4294967040.0f) return std::numeric_limits<UINT>::max();
    return UINT(ms);
}

}  // namespace

void OnPenDown(LONG x, LONG y) {
    PanelStateRecord& p = PanelState;
    if (p.PressingKey) return;  // the pen tapped elsewhere while the Shift box was up
    if (p.TimerRunning) KillTimer(p.PanelWindow, InkTimerId);
    p.PenDownPoint = {x, y};
    if (p.PanelView == KeyboardView || x >= ButtonColumnLeft) {
        // A key tap ends the character: a stroke after it never joins the ink before the tap.
        if (EndCharacter(p.Character)) SendCharacter(8);
        // The press may show the Shift box, whose modal loop brings the pen-up here before the
        // key has gone down; that pen-up releases the key once the press is done.
        p.PressingKey = true;
        p.PenUpWhilePressing = false;
        PressKeyAt();
        p.PressingKey = false;
        if (p.PenUpWhilePressing) OnPenUp();
        return;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    p.PenDownTime = PerformanceCounter();
    const float elapsed = float(p.PenDownTime - p.LastPenUpTime) / float(frequency.QuadPart);

    p.InLetterZone = x < DigitsZoneLeft;
    StrokeModes modes = CurrentModes();
    // A stroke after a first that took more than half of the ink begins a character of its own,
    // as one after the delay does.
    const StrokeStart start = StartStroke(modes, p.Character, p.InLetterZone,
                                          elapsed < p.RecognitionDelay && InkHasRoomToJoin());
    ApplyModes(modes);
    if (start.sendHeldBackspace) SendCharacter(8);
    if (start.continues) {
        ContinueCharacter(ClampToPanel({x, y}));
    } else {
        NewCharacter();  // its paint may still reload the recognizers before the stroke begins
    }
    p.Writing = true;
}

void OnPenMove() {
    PanelStateRecord& p = PanelState;
    if (!p.Writing || p.PressingKey) return;
    const int32_t room = FreeInkRecords();
    UINT delivered = 0;
    if (room > 0) GetMouseMovePoints(p.InkBuffer + p.InkPos, UINT(room), &delivered);
    if (delivered > UINT(room)) delivered = UINT(room);

    CharsetRecognizer& own = CurrentRecognizer();
    CharsetRecognizer& gestures = GestureRecognizer();
    const LONG origin = ZoneOrigin(p.InLetterZone);
    for (UINT i = 0; i < delivered; ++i) {
        POINT& pt = p.InkBuffer[p.InkPos + i];
        pt.x /= 4;  // samples come at four times the pixel resolution
        pt.y /= 4;
        ScreenToClient(p.PanelWindow, &pt);
        pt = ClampToPanel(pt);
        AddPoint(own, pt.x - origin, pt.y);
        AddPoint(gestures, pt.x - origin, pt.y);
    }
    const int32_t before = p.InkPos;
    p.InkPos += int32_t(delivered);
    StoreGlyphEnd();
    // Only the new stretch of ink is painted. A move that stores nothing (the ink is full, or
    // the platform had no samples) changes nothing on the screen and paints nothing.
    InvalidateInk(before, p.InkPos);
}

void OnPenUp() {
    PanelStateRecord& p = PanelState;
    if (p.PressingKey) {
        p.PenUpWhilePressing = true;
        return;
    }
    if (p.PressedKey) ReleasePressedKey();
    if (p.Writing) {
        if (p.InkPos == 0) KeepTapPoint();  // a continued character always has ink
        EndStrokeAndMatch(GestureRecognizer());
        EndStrokeAndMatch(CurrentRecognizer());
        StoreGlyphEnd();
        // Nothing the pen-up changes is drawn before the character: the paint of the whole
        // panel, with the modes the character leaves, follows it from the message loop.
        InvalidatePanel();
        ChooseAndSend();
        // Only now: until the character is chosen no paint may reload the recognizers.
        p.Writing = false;
    }
    p.LastPenUpTime = PerformanceCounter();
    SetTimer(p.PanelWindow, InkTimerId, InkTimerElapse(), nullptr);
    p.TimerRunning = true;
}

void OnInkTimer() {
    PanelStateRecord& p = PanelState;
    p.TimerRunning = false;
    KillTimer(p.PanelWindow, InkTimerId);
    p.Character.continued = false;
    if (TakeHeldBackspace(p.Character)) SendCharacter(8);
    p.InkPos = 0;
    Repaint();
}

void OnPanelClosing() {
    if (TakeHeldBackspace(PanelState.Character)) SendCharacter(8);
}
