// EDIT: a single-line text field with a caret, typed into through WM_CHAR.
#include <platform/control/inspection.h>
#include <platform/dialog.h>
#include <platform/gdi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "../gdi/gdi_calls.h"
#include "../windows/window_calls.h"
#include "control_classes.h"
#include "control_paint.h"
#include "control_proc.h"

namespace platform::dialogs {
namespace {

constexpr int kMargin = 2;

struct EditState {
    std::u16string text;
    size_t caret = 0;
    int scroll = 0;  // pixels of text scrolled out to the left
    bool focused = false;
    size_t limit = 30000;
    HFONT font = nullptr;  // not owned
};

int TextWidth(HWND hwnd, const std::u16string& text, size_t count) {
    HDC dc = GetDC(hwnd);
    SIZE size = MeasureText(dc, ControlFont(hwnd), text.c_str(), static_cast<int>(count));
    ReleaseDC(hwnd, dc);
    return size.cx;
}

int ClientWidth(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client.right - 2 * kMargin;
}

// Where the text starts (x in client pixels) with the current scroll.
int TextOrigin(HWND hwnd, const EditState& state) {
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    int width = TextWidth(hwnd, state.text, state.text.size());
    int room = ClientWidth(hwnd);
    if (width <= room) {
        if ((style & 0x3) == ES_CENTER) return kMargin + (room - width) / 2;
        if ((style & 0x3) == ES_RIGHT) return kMargin + room - width;
    }
    return kMargin - state.scroll;
}

// Keeps the caret inside the field by scrolling (only ES_AUTOHSCROLL text can be wider).
void ScrollToCaret(HWND hwnd, EditState& state) {
    int room = ClientWidth(hwnd);
    int width = TextWidth(hwnd, state.text, state.text.size());
    if (width <= room) {
        state.scroll = 0;
        return;
    }
    int caret_x = TextWidth(hwnd, state.text, state.caret);
    if (caret_x - state.scroll > room) state.scroll = caret_x - room;
    if (caret_x - state.scroll < 0) state.scroll = caret_x;
    state.scroll = std::clamp(state.scroll, 0, std::max(0, width - room));
}

void Changed(HWND hwnd, EditState& state) {
    ScrollToCaret(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_CHANGE);
}

void ApplyCase(HWND hwnd, std::u16string& text) {
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (style & ES_UPPERCASE) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    if (style & ES_LOWERCASE) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
}

void TypeCharacter(HWND hwnd, EditState& state, char16_t c) {
    if (c == 8) {
        if (state.caret == 0) return;
        state.text.erase(--state.caret, 1);
        Changed(hwnd, state);
        return;
    }
    if (c < 0x20 || state.text.size() >= state.limit) return;
    std::u16string typed(1, c);
    ApplyCase(hwnd, typed);
    std::u16string next = state.text;
    next.insert(state.caret, typed);
    // Without auto-scroll the field takes only what it can show.
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & ES_AUTOHSCROLL) &&
        TextWidth(hwnd, next, next.size()) > ClientWidth(hwnd))
        return;
    state.text = std::move(next);
    ++state.caret;
    Changed(hwnd, state);
}

void Paint(HWND hwnd, const EditState& state) {
    ControlPaint paint(hwnd);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    HFONT font = ControlFont(hwnd);
    SIZE cell = MeasureText(dc, font, u"", 0);
    int top = (client.bottom - cell.cy) / 2;
    int x = TextOrigin(hwnd, state);
    RECT text_rect{x, top, x + TextWidth(hwnd, state.text, state.text.size()) + 1, top + cell.cy};
    RECT inner{kMargin, 0, client.right - kMargin, client.bottom};
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    DrawLabel(dc, font, state.text, text_rect, DT_LEFT | DT_SINGLELINE | DT_NOCLIP,
              IsWindowEnabled(hwnd) ? kText : kGrayText);
    if (state.focused) {
        int caret_x = x + TextWidth(hwnd, state.text, state.caret);
        FillSolid(dc, RECT{caret_x, top, caret_x + 1, top + cell.cy}, kText);
    }
}

LRESULT CopyText(const std::u16string& text, WPARAM max_count, LPARAM buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (!out || max_count == 0) return 0;
    size_t n = std::min<size_t>(text.size(), max_count - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

std::optional<LRESULT> Handle(HWND hwnd, EditState& state, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            if (create && create->lpszName) {
                state.text = create->lpszName;
                ApplyCase(hwnd, state.text);
            }
            state.caret = state.text.size();
            return 0;
        }
        case WM_SETTEXT: {
            auto* text = reinterpret_cast<const char16_t*>(lparam);
            state.text = text ? text : u"";
            ApplyCase(hwnd, state.text);
            state.caret = state.text.size();
            Changed(hwnd, state);
            return TRUE;
        }
        case WM_GETTEXT:
            return CopyText(state.text, wparam, lparam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(state.text.size());
        case WM_CHAR:
            TypeCharacter(hwnd, state, static_cast<char16_t>(wparam));
            return 0;
        case WM_KEYDOWN:
            switch (wparam) {
                case VK_LEFT:
                    if (state.caret > 0) --state.caret;
                    break;
                case VK_RIGHT:
                    if (state.caret < state.text.size()) ++state.caret;
                    break;
                case VK_HOME:
                    state.caret = 0;
                    break;
                case VK_END:
                    state.caret = state.text.size();
                    break;
                case VK_DELETE:
                    if (state.caret < state.text.size()) {
                        state.text.erase(state.caret, 1);
                        Changed(hwnd, state);
                    }
                    return 0;
                default:
                    return 0;
            }
            ScrollToCaret(hwnd, state);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            // The caret goes to the character boundary nearest the pen.
            int x = GET_X_LPARAM(lparam) - TextOrigin(hwnd, state);
            size_t best = 0;
            int best_distance = 1 << 30;
            for (size_t i = 0; i <= state.text.size(); ++i) {
                int d = std::abs(TextWidth(hwnd, state.text, i) - x);
                if (d < best_distance) best_distance = d, best = i;
            }
            state.caret = best;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            state.focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        case EM_LIMITTEXT:
            state.limit = wparam ? static_cast<size_t>(wparam) : 30000;
            return 0;
        case EM_GETSEL:
            return MAKELONG(state.caret, state.caret);
        case EM_SETSEL:
            state.caret = std::min<size_t>(
                static_cast<size_t>(lparam < 0 ? state.text.size() : lparam), state.text.size());
            ScrollToCaret(hwnd, state);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
    }
    return std::nullopt;
}

}  // namespace

const WNDPROC EditProc = ControlProc<EditState, Paint, Handle>;

}  // namespace platform::dialogs
