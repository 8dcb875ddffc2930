#include "panel/keys.h"

#include "panel/host_output.h"
#include "panel/painting.h"
#include "panel/panel_geometry.h"
#include "panel/panel_state.h"

namespace {

struct KeyAction {
    bool inset;  // the cell without its grid lines
    DWORD rop;
    DWORD vkFlags;
    UINT keyState;
};
constexpr KeyAction Press = {true, DSTINVERT, KeyDownSilent, KeyStateDownFlag};
constexpr KeyAction Release = {false, SRCCOPY, KeyUpSilent, KeyStateReleased};

void DrawAndSend(const KeyRecord& key, const RECT& rect, const KeyAction& action) {
    PanelStateRecord& p = PanelState;
    RECT area = rect;
    if (action.inset) InflateRect(&area, -1, -1);
    if (key.Flags & KEYF_REDRAWALL) {
        RedrawPanel();
    } else {
        HDC dc = GetDC(p.PanelWindow);
        BitBlt(dc, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1,
               p.MemoryDC, area.left, area.top + (p.PanelView == KeyboardView ? KeyboardViewTop : 0),
               action.rop);
        ReleaseDC(p.PanelWindow, dc);
    }
    if (key.Flags & KEYF_SENDVK) {
        SendVirtualKey(key.Vk, action.vkFlags);
        return;
    }
    UINT state = action.keyState;
    UINT character = UINT(key.Char);
    if (p.CaseMode == OneCapital) {
        // Used up before the box: its modal loop may bring other pen messages to the panel.
        p.CaseMode = LowerCase;
        MessageBoxW(nullptr, u"Shift!", u"Message!", MB_OK);
        state += KeyShiftAnyShiftFlag;
        character = UINT(key.ShiftedChar);
    }
    SendOneCharEvent(key.Vk, state, character);
}

}  // namespace

const KeyRecord* HitTestKey(LONG x, LONG y, RECT& rect) {
    int row = 0;
    while (row < KeyRowCount && y > RowBounds[row + 1]) ++row;
    if (row == KeyRowCount) return nullptr;
    const KeyRecord* keys = KeyTable[PanelState.PanelView == KeyboardView][row];
    for (int j = 0; keys[j].Vk != KeyRowEnd; ++j) {
        if (x <= keys[j + 1].Left) {
            rect = {keys[j].Left, RowBounds[row], keys[j + 1].Left, RowBounds[row + 1]};
            return &keys[j];
        }
    }
    return nullptr;
}

void PressKeyAt() {
    PanelStateRecord& p = PanelState;
    RECT rect;
    const KeyRecord* key = HitTestKey(p.PenDownPoint.x, p.PenDownPoint.y, rect);
    p.PressedKey = key;
    if (!key) return;
    p.PressedKeyRect = rect;
    if (key->Vk == ViewSwitchVk)
        p.PanelView = p.PanelView == WritingView ? KeyboardView : WritingView;
    if (key->Vk == LanguageKeyVk && p.PanelView == WritingView) {
        p.InputLanguage = 1 - p.InputLanguage;
        Repaint();
        return;
    }
    PressKey(*key, rect);
    SendVirtualKey(key->Vk, KeyUpSilent);
    SetCapture(p.PanelWindow);
}

void ReleasePressedKey() {
    PanelStateRecord& p = PanelState;
    const KeyRecord* key = p.PressedKey;
    if (!key) return;
    ReleaseKey(*key, p.PressedKeyRect);
    ReleaseCapture();
    if (key->Vk != ViewSwitchVk) {
        p.PanelView = WritingView;
        Repaint();
    }
    p.PressedKey = nullptr;
}

void PressKey(const KeyRecord& key, const RECT& rect) {
    DrawAndSend(key, rect, Press);
}

void ReleaseKey(const KeyRecord& key, const RECT& rect) {
    DrawAndSend(key, rect, Release);
}
