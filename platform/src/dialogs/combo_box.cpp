// COMBOBOX: a drop-down combo box with an edit field, and its drop-down list.
//
// The closed box is one line high: the field and, at its right, the arrow. A tap on it opens
// the list below it (above it when the screen ends), which holds the pen until the next tap:
// a tap on an item chooses it, a tap in the scroll column pages, a tap anywhere else closes the
// list without a change. Characters typed into the focused box edit the field's text.
#include <platform/control/inspection.h>
#include <platform/dialog.h>
#include <platform/gdi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../windows/window_calls.h"
#include "control_classes.h"
#include "control_paint.h"
#include "control_proc.h"
#include "state_table.h"

namespace platform::dialogs {

extern const char16_t kComboListClass[];

namespace {

constexpr int kScrollColumn = 14;

struct ComboState {
    std::vector<std::u16string> items;
    int selection = CB_ERR;
    std::u16string text;
    int dropped_height = 0;  // the height the template gave: the box and its open list
    HWND list = nullptr;     // the open drop-down list
    int top = 0;             // first item shown in the list
    int pressed_item = -1;
    bool focused = false;
    HFONT font = nullptr;  // not owned
};

struct ListState {
    HWND combo = nullptr;
};

StateTable<ComboState>& Combos() {
    return StateTable<ComboState>::Instance();
}
StateTable<ListState>& Lists() {
    return StateTable<ListState>::Instance();
}

int LineHeight(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    SIZE cell = MeasureText(dc, ControlFont(hwnd), u"", 0);
    ReleaseDC(hwnd, dc);
    return std::max<LONG>(cell.cy, 8);
}

int ClosedHeight(HWND hwnd) {
    return LineHeight(hwnd) + 6;
}

void FitClosedHeight(HWND hwnd) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT origin{window.left, window.top};
    HWND parent = GetParent(hwnd);
    if (parent) ScreenToClient(parent, &origin);
    int height = ClosedHeight(hwnd);
    if (window.bottom - window.top != height)
        MoveWindow(hwnd, origin.x, origin.y, window.right - window.left, height, TRUE);
}

void ApplyCase(HWND hwnd, std::u16string& text) {
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (style & CBS_UPPERCASE) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    if (style & CBS_LOWERCASE) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
}

std::u16string Folded(std::u16string text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

int FindExact(const ComboState& state, int after, const std::u16string& text) {
    std::u16string wanted = Folded(text);
    int n = static_cast<int>(state.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = (after + k + n) % n;
        if (after < 0) i = k - 1;
        if (Folded(state.items[i]) == wanted) return i;
    }
    return CB_ERR;
}

int VisibleItems(HWND hwnd, const ComboState& state) {
    int line = LineHeight(hwnd);
    int room = std::max(line, state.dropped_height - ClosedHeight(hwnd));
    int fits = std::max(1, room / line);
    return static_cast<int>(std::min<size_t>(fits, std::max<size_t>(1, state.items.size())));
}

void Select(HWND hwnd, ComboState& state, int index) {
    if (index < 0 || index >= static_cast<int>(state.items.size())) {
        state.selection = CB_ERR;
        state.text.clear();
    } else {
        state.selection = index;
        state.text = state.items[index];
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void CloseList(HWND hwnd, ComboState& state) {
    if (!state.list) return;
    HWND list = state.list;
    state.list = nullptr;
    state.pressed_item = -1;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void OpenList(HWND hwnd, ComboState& state) {
    if (state.list) return;
    NotifyParent(hwnd, CBN_DROPDOWN);
    RECT box{};
    GetWindowRect(hwnd, &box);
    int visible = VisibleItems(hwnd, state);
    int height = visible * LineHeight(hwnd) + 2;
    int y = box.bottom;
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max<LONG>(0, box.top - height);
    int last_top = std::max(0, static_cast<int>(state.items.size()) - visible);
    state.top = std::clamp(state.selection, 0, last_top);
    HWND dialog = GetParent(hwnd);
    HWND list = CreateWindowExW(WS_EX_TOPMOST, kComboListClass, u"", WS_POPUP | WS_BORDER, box.left,
                                y, box.right - box.left, height, dialog, nullptr, nullptr, nullptr);
    if (!list) return;
    Lists().Create(list).combo = hwnd;
    state.list = list;
    ShowWindow(list, SW_SHOWNA);
    SetCapture(list);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PaintArrow(HDC dc, const RECT& r, bool up, COLORREF colour) {
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        int y = up ? cy - 2 + i : cy + 1 - i;
        FillSolid(dc, RECT{cx - i, y, cx + i + 1, y + 1}, colour);
    }
}

void PaintBox(HWND hwnd, const ComboState& state) {
    ControlPaint paint(hwnd);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    bool enabled = IsWindowEnabled(hwnd);
    FrameSolid(dc, client, enabled ? kFrame : kGrayText);
    int arrow_w = client.bottom;
    RECT arrow{client.right - arrow_w, 0, client.right, client.bottom};
    FillSolid(dc, RECT{arrow.left, 0, arrow.left + 1, client.bottom}, enabled ? kFrame : kGrayText);
    PaintArrow(dc, arrow, state.list != nullptr, enabled ? kText : kGrayText);
    RECT field{3, 0, arrow.left - 2, client.bottom};
    HFONT font = ControlFont(hwnd);
    DrawLabel(dc, font, state.text, field, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
              enabled ? kText : kGrayText);
    if (state.focused && !state.list) {
        SIZE width = MeasureText(dc, font, state.text.c_str(), static_cast<int>(state.text.size()));
        int line = LineHeight(hwnd);
        int x = std::min<int>(field.left + width.cx, field.right - 1);
        int top = (client.bottom - line) / 2;
        FillSolid(dc, RECT{x, top, x + 1, top + line}, kText);
    }
}

void PaintList(HWND list, HWND combo, const ComboState& state) {
    ControlPaint paint(list);
    HDC dc = paint.dc();
    const RECT& client = paint.client();
    int line = LineHeight(combo);
    int visible = VisibleItems(combo, state);
    bool scrolls = static_cast<int>(state.items.size()) > visible;
    int text_right = scrolls ? client.right - kScrollColumn : client.right;
    HFONT font = ControlFont(combo);
    for (int row = 0; row < visible; ++row) {
        int i = state.top + row;
        if (i >= static_cast<int>(state.items.size())) break;
        RECT r{0, row * line, text_right, (row + 1) * line};
        bool marked = i == (state.pressed_item >= 0 ? state.pressed_item : state.selection);
        if (marked) FillSolid(dc, r, kHighlight);
        RECT text = r;
        text.left += 3;
        DrawLabel(dc, font, state.items[i], text, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                  marked ? kHighlightText : kText);
    }
    if (scrolls) {
        RECT column{text_right, 0, client.right, client.bottom};
        FillSolid(dc, column, kFace);
        FillSolid(dc, RECT{text_right, 0, text_right + 1, client.bottom}, kFrame);
        int middle = client.bottom / 2;
        PaintArrow(dc, RECT{text_right, 0, client.right, middle}, true, kText);
        PaintArrow(dc, RECT{text_right, middle, client.right, client.bottom}, false, kText);
    }
}

// The item under a list-client point, -1 for none, -2 for the scroll column's upper half and
// -3 for its lower half.
int HitList(HWND list, HWND combo, const ComboState& state, POINT p) {
    RECT client{};
    GetClientRect(list, &client);
    if (!PtInRect(&client, p)) return -1;
    int visible = VisibleItems(combo, state);
    if (static_cast<int>(state.items.size()) > visible && p.x >= client.right - kScrollColumn)
        return p.y < client.bottom / 2 ? -2 : -3;
    int i = state.top + p.y / LineHeight(combo);
    return i < static_cast<int>(state.items.size()) ? i : -1;
}

LRESULT ListMessage(HWND list, UINT msg, WPARAM wparam, LPARAM lparam) {
    ListState* list_state = Lists().Find(list);
    HWND combo = list_state ? list_state->combo : nullptr;
    ComboState* state = combo ? Combos().Find(combo) : nullptr;
    if (!state) return DefWindowProcW(list, msg, wparam, lparam);
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (msg) {
        case WM_PAINT:
            PaintList(list, combo, *state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN: {
            int hit = HitList(list, combo, *state, p);
            state->pressed_item = hit >= 0 ? hit : -1;
            if (hit == -1) {
                CloseList(combo, *state);
                NotifyParent(combo, CBN_CLOSEUP);
                return 0;
            }
            if (hit < -1) {
                int visible = VisibleItems(combo, *state);
                int last_top = std::max(0, static_cast<int>(state->items.size()) - visible);
                state->top = std::clamp(state->top + (hit == -2 ? -visible : visible), 0, last_top);
            }
            InvalidateRect(list, nullptr, TRUE);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state->pressed_item >= 0) {
                int hit = HitList(list, combo, *state, p);
                if (hit >= 0 && hit != state->pressed_item) {
                    state->pressed_item = hit;
                    InvalidateRect(list, nullptr, TRUE);
                }
            }
            return 0;
        case WM_LBUTTONUP: {
            int chosen = state->pressed_item;
            if (chosen < 0 || HitList(list, combo, *state, p) != chosen) {
                state->pressed_item = -1;
                InvalidateRect(list, nullptr, TRUE);
                return 0;
            }
            CloseList(combo, *state);
            Select(combo, *state, chosen);
            UpdateWindow(combo);
            NotifyParent(combo, CBN_SELCHANGE);
            NotifyParent(combo, CBN_CLOSEUP);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Something else took the pen (a message box): the list gives up.
            if (reinterpret_cast<HWND>(lparam) != list && state->list == list) {
                state->list = nullptr;
                state->pressed_item = -1;
                InvalidateRect(combo, nullptr, TRUE);
                DestroyWindow(list);
            }
            return 0;
        case WM_DESTROY:
            if (state->list == list) state->list = nullptr;
            Lists().Erase(list);
            return 0;
    }
    return DefWindowProcW(list, msg, wparam, lparam);
}

LRESULT CopyText(const std::u16string& text, LPARAM buffer, size_t max_count) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (!out || max_count == 0) return 0;
    size_t n = std::min(text.size(), max_count - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

int Insert(HWND hwnd, ComboState& state, int index, const char16_t* text) {
    if (!text) return CB_ERR;
    std::u16string item = text;
    ApplyCase(hwnd, item);
    int count = static_cast<int>(state.items.size());
    if (index < 0 || index > count) index = count;
    if (GetWindowLongW(hwnd, GWL_STYLE) & CBS_SORT) {
        std::u16string key = Folded(item);
        index = 0;
        while (index < count && Folded(state.items[index]) <= key) ++index;
    }
    state.items.insert(state.items.begin() + index, std::move(item));
    if (state.selection >= index) ++state.selection;
    if (state.list) InvalidateRect(state.list, nullptr, TRUE);
    return index;
}

}  // namespace

LRESULT CALLBACK ComboListProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return ListMessage(hwnd, msg, wparam, lparam);
}

namespace {

std::optional<LRESULT> Handle(HWND hwnd, ComboState& state, UINT msg, WPARAM wparam,
                              LPARAM lparam) {
    int count = static_cast<int>(state.items.size());
    auto in_range = [&](WPARAM i) {
        return static_cast<int>(i) >= 0 && static_cast<int>(i) < count;
    };
    switch (msg) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            state.dropped_height = create ? create->cy : 0;
            FitClosedHeight(hwnd);
            return 0;
        }
        case WM_SETFONT:
            FitClosedHeight(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_LBUTTONUP: {
            RECT client{};
            GetClientRect(hwnd, &client);
            if (!PtInRect(&client, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) return 0;
            if (state.list) {
                CloseList(hwnd, state);
                NotifyParent(hwnd, CBN_CLOSEUP);
            } else {
                OpenList(hwnd, state);
            }
            return 0;
        }
        case WM_CHAR: {
            char16_t c = static_cast<char16_t>(wparam);
            if (c == 8) {
                if (state.text.empty()) return 0;
                state.text.pop_back();
            } else if (c >= 0x20) {
                std::u16string typed(1, c);
                ApplyCase(hwnd, typed);
                state.text += typed;
            } else {
                return 0;
            }
            state.selection = FindExact(state, -1, state.text);
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_EDITCHANGE);
            return 0;
        }
        case WM_SETFOCUS:
            state.focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            if (!wparam) CloseList(hwnd, state);
            return 0;
        case WM_SETTEXT: {
            auto* text = reinterpret_cast<const char16_t*>(lparam);
            state.text = text ? text : u"";
            ApplyCase(hwnd, state.text);
            state.selection = FindExact(state, -1, state.text);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case WM_GETTEXT:
            return CopyText(state.text, lparam, wparam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(state.text.size());
        case CB_ADDSTRING:
            return Insert(hwnd, state, -1, reinterpret_cast<const char16_t*>(lparam));
        case CB_INSERTSTRING:
            return Insert(hwnd, state, static_cast<int>(wparam),
                          reinterpret_cast<const char16_t*>(lparam));
        case CB_DELETESTRING: {
            if (!in_range(wparam)) return CB_ERR;
            int i = static_cast<int>(wparam);
            state.items.erase(state.items.begin() + i);
            if (state.selection == i) {
                state.selection = CB_ERR;
                state.text.clear();
            } else if (state.selection > i) {
                --state.selection;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return static_cast<LRESULT>(state.items.size());
        }
        case CB_RESETCONTENT:
            CloseList(hwnd, state);
            state.items.clear();
            state.selection = CB_ERR;
            state.text.clear();
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case CB_GETCOUNT:
            return count;
        case CB_SETCURSEL:
            Select(hwnd, state, static_cast<int>(wparam));
            return state.selection;
        case CB_GETCURSEL:
            return state.selection;
        case CB_GETLBTEXT: {
            if (!in_range(wparam)) return CB_ERR;
            const std::u16string& item = state.items[wparam];
            return CopyText(item, lparam, item.size() + 1);
        }
        case CB_GETLBTEXTLEN:
            return in_range(wparam) ? static_cast<LRESULT>(state.items[wparam].size()) : CB_ERR;
        case CB_FINDSTRINGEXACT:
            if (!lparam) return CB_ERR;
            return FindExact(state, static_cast<int>(wparam),
                             reinterpret_cast<const char16_t*>(lparam));
        case CB_SHOWDROPDOWN:
            if (wparam) {
                OpenList(hwnd, state);
            } else if (state.list) {
                CloseList(hwnd, state);
                NotifyParent(hwnd, CBN_CLOSEUP);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return state.list != nullptr;
        case WM_DESTROY:
            CloseList(hwnd, state);
            return 0;
    }
    return std::nullopt;
}

}  // namespace

const WNDPROC ComboBoxProc = ControlProc<ComboState, PaintBox, Handle>;

}  // namespace platform::dialogs
