// The dialog manager: dialogs from templates, their default handling and their modal loop.
#include "dialog_manager.h"

#include <platform/control/inspection.h>
#include <platform/gdi.h>
#include <platform/module.h>
#include <platform/window.h>

#include <string>

#include "../system/system_calls.h"
#include "../windows/modal_loop.h"
#include "../windows/window_calls.h"
#include "control_classes.h"
#include "control_paint.h"
#include "dialog_font.h"
#include "dialog_template.h"
#include "state_table.h"

namespace platform::dialogs {
namespace {

constexpr char16_t kDialogClass[] = u"Dialog";
// Templates given by pointer alone are read no further than this.
constexpr size_t kMaxTemplateBytes = 64 * 1024;

StateTable<DialogState>& Dialogs() {
    return StateTable<DialogState>::Instance();
}

int Scale(int units, LONG base, int per) {
    return static_cast<int>((static_cast<long long>(units) * base + per / 2) / per);
}

bool InDoneButton(HWND dialog, LPARAM screen_point) {
    RECT window{};
    GetWindowRect(dialog, &window);
    POINT p{GET_X_LPARAM(screen_point) - window.left, GET_Y_LPARAM(screen_point) - window.top};
    RECT button = DoneButtonRect(dialog);
    return PtInRect(&button, p);
}

void CleanUp(HWND dialog) {
    DialogState* state = Dialogs().Find(dialog);
    if (!state) return;
    if (state->ended) *state->ended = true;
    if (state->font) DeleteObject(state->font);
    state->font = nullptr;
    Dialogs().Erase(dialog);
}

// What the manager does with a message the dialog procedure left alone.
LRESULT DefaultHandling(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
    DialogState* state = Dialogs().Find(dialog);
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(dialog, &client);
            FillSolid(reinterpret_cast<HDC>(wparam), client, kDialogBackground);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(dialog, &paint);
            EndPaint(dialog, &paint);
            return 0;
        }
        case WM_NCPAINT: {
            LRESULT r = DefWindowProcW(dialog, msg, wparam, lparam);
            if (state && state->done_button) PaintDoneButton(dialog, *state);
            return r;
        }
        case WM_NCLBUTTONDOWN:
            if (state && state->done_button && InDoneButton(dialog, lparam)) {
                state->done_pressed = true;
                PaintDoneButton(dialog, *state);
                return 0;
            }
            break;
        case WM_NCLBUTTONUP:
            if (state && state->done_pressed) {
                state->done_pressed = false;
                PaintDoneButton(dialog, *state);
                if (InDoneButton(dialog, lparam)) SendMessageW(dialog, WM_COMMAND, IDOK, 0);
                return 0;
            }
            break;
        case WM_GETFONT:
            return state ? reinterpret_cast<LRESULT>(state->font) : 0;
        case WM_SETFONT:
            return 0;
        case WM_CLOSE:
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case DM_GETDEFID:
            for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (GetWindowLongW(c, GWL_STYLE) & BS_DEFPUSHBUTTON && IsButton(c))
                    return MAKELONG(GetDlgCtrlID(c), 0x534B);
            return MAKELONG(IDOK, 0x534B);
    }
    return DefWindowProcW(dialog, msg, wparam, lparam);
}

LRESULT CALLBACK DialogWindowProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
    DialogState* state = Dialogs().Find(dialog);
    LRESULT result = 0;
    bool handled = false;
    if (state && state->proc) {
        INT_PTR r = state->proc(dialog, msg, wparam, lparam);
        handled = r != 0;
        result = r;
    }
    if (msg == WM_DESTROY) {
        CleanUp(dialog);
        return 0;
    }
    return handled ? result : DefaultHandling(dialog, msg, wparam, lparam);
}

void EnsureDialogClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DialogWindowProc;
    wc.lpszClassName = kDialogClass;
    RegisterClassW(&wc);  // fails harmlessly when already registered
    RegisterControlClasses();
}

bool TakesFocus(HWND control) {
    LONG style = GetWindowLongW(control, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED) && (style & WS_TABSTOP);
}

// The dialog's controls in template order.
std::vector<HWND> ControlsOf(HWND dialog) {
    DialogState* state = Dialogs().Find(dialog);
    return state ? state->controls : std::vector<HWND>{};
}

HWND FirstFocusTarget(HWND dialog) {
    for (HWND c : ControlsOf(dialog))
        if (TakesFocus(c)) return c;
    return nullptr;
}

HWND NextFocusTarget(HWND dialog, HWND from) {
    HWND first = nullptr;
    bool passed = false;
    for (HWND c : ControlsOf(dialog)) {
        if (!TakesFocus(c)) continue;
        if (!first) first = c;
        if (passed) return c;
        if (c == from) passed = true;
    }
    return first;
}

// Creates the dialog and its controls and runs WM_INITDIALOG; the window is still hidden.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                        LPARAM param, bool* ended) {
    EnsureDialogClass();
    HFONT font = CreateDialogFont(t.font_size, t.font_name);
    SIZE base = DialogBaseUnits(font);
    int width = Scale(t.cx, base.cx, 4);
    int height = Scale(t.cy, base.cy, 8);
    DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND dialog = CreateWindowExW(0, kDialogClass, t.caption.c_str(), style, 0, 0, width, height,
                                  owner, nullptr, instance, nullptr);
    if (!dialog) {
        DeleteObject(font);
        return nullptr;
    }
    DialogState& state = Dialogs().Create(dialog);
    state.proc = proc;
    state.instance = instance;
    state.owner = owner;
    state.ended = ended;
    state.font = font;
    state.base = base;

    // The template gives the client area; the frame and caption come on top of it.
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    int outer_w = width + (window.right - window.left) - client.right;
    int outer_h = height + (window.bottom - window.top) - client.bottom;
    int x, y;
    if (t.style & DS_CENTER) {
        x = (GetSystemMetrics(SM_CXSCREEN) - outer_w) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - outer_h) / 2;
    } else {
        POINT origin{0, 0};
        if (owner) ClientToScreen(owner, &origin);
        x = origin.x + Scale(t.x, base.cx, 4);
        y = origin.y + Scale(t.y, base.cy, 8);
    }
    MoveWindow(dialog, x, y, outer_w, outer_h, FALSE);

    for (const ControlTemplate& c : t.controls) {
        HWND control = CreateWindowExW(
            0, c.class_name.c_str(), c.text.c_str(), c.style, Scale(c.x, base.cx, 4),
            Scale(c.y, base.cy, 8), Scale(c.cx, base.cx, 4), Scale(c.cy, base.cy, 8), dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        if (DialogState* s = Dialogs().Find(dialog)) s->controls.push_back(control);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    HWND focus = FirstFocusTarget(dialog);
    INT_PTR give_focus =
        proc ? proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param) : TRUE;
    if (!IsWindow(dialog)) return nullptr;
    if (give_focus && focus && IsWindow(focus)) SetFocus(focus);
    return dialog;
}

const char* FindTemplate(HINSTANCE instance, LPCWSTR name, size_t& size) {
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    size = SizeofResource(instance, resource);
    return loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
}

INT_PTR RunModal(HINSTANCE instance, const char* text, size_t size, HWND owner, DLGPROC proc,
                 LPARAM param) {
    if (!text) return -1;
    ParseResult parsed = ParseDialogTemplate(text, size);
    if (!parsed.dialog) return -1;
    HWND previous_focus = GetFocus();
    HWND previous_foreground = GetForegroundWindow();
    bool ended = false;
    HWND dialog = CreateFromTemplate(instance, *parsed.dialog, owner, proc, param, &ended);
    if (!dialog) return -1;
    if (owner) EnableWindow(owner, FALSE);
    if (!ended) {
        ShowWindow(dialog, SW_SHOW);
        HWND focus = GetFocus();
        if (!focus || (focus != dialog && !IsChild(dialog, focus)))
            SetFocus(FirstFocusTarget(dialog));
        UpdateWindow(dialog);
        platform::windows::RunModalLoop(
            ended, [dialog](MSG& msg) { return DispatchDialogMessage(dialog, msg); });
    }
    DialogState* state = Dialogs().Find(dialog);
    INT_PTR result = ended && state ? state->result : -1;
    if (state) state->ended = nullptr;  // the flag dies with this call
    if (owner) EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    if (IsWindow(previous_foreground)) SetForegroundWindow(previous_foreground);
    if (IsWindow(previous_focus)) SetFocus(previous_focus);
    return result;
}

HWND CreateModeless(HINSTANCE instance, const char* text, size_t size, HWND owner, DLGPROC proc,
                    LPARAM param) {
    if (!text) return nullptr;
    ParseResult parsed = ParseDialogTemplate(text, size);
    if (!parsed.dialog) return nullptr;
    HWND dialog = CreateFromTemplate(instance, *parsed.dialog, owner, proc, param, nullptr);
    if (dialog && (parsed.dialog->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

std::u16string Widen(LPCSTR name) {
    std::u16string wide;
    for (const char* p = name; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
    return wide;
}

}  // namespace

DialogState* FindDialog(HWND dialog) {
    return Dialogs().Find(dialog);
}

RECT DoneButtonRect(HWND dialog) {
    RECT window{};
    GetWindowRect(dialog, &window);
    int border = GetSystemMetrics(SM_CXBORDER);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int right = (window.right - window.left) - border - 2;
    return RECT{right - 30, border + 2, right, border + caption - 2};
}

void PaintDoneButton(HWND dialog, const DialogState& state) {
    HDC dc = GetWindowDC(dialog);
    RECT button = DoneButtonRect(dialog);
    bool pressed = state.done_pressed;
    FillSolid(dc, button, pressed ? kText : kDialogBackground);
    FrameSolid(dc, button, kFrame);
    DrawLabel(dc, state.font, u"OK", button, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              pressed ? kDialogBackground : kText);
    ReleaseDC(dialog, dc);
}

bool DispatchDialogMessage(HWND dialog, MSG& msg) {
    if (!IsWindow(dialog) || !FindDialog(dialog)) return false;
    if (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)) return false;
    if (msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
            case VK_ESCAPE:
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return true;
            case VK_RETURN: {
                HWND focus = GetFocus();
                int id = focus && IsButton(focus) ? GetDlgCtrlID(focus)
                                                  : LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0));
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
                return true;
            }
            case VK_TAB:
                if (HWND next = NextFocusTarget(dialog, GetFocus())) SetFocus(next);
                return true;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

}  // namespace platform::dialogs

using namespace platform::dialogs;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND owner,
                                DLGPROC proc, LPARAM param) {
    return RunModal(instance, reinterpret_cast<const char*>(dialog_template), kMaxTemplateBytes,
                    owner, proc, param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const std::u16string wide = IS_INTRESOURCE(name) ? std::u16string() : Widen(name);
    size_t size = 0;
    const char* text = FindTemplate(
        instance, IS_INTRESOURCE(name) ? reinterpret_cast<LPCWSTR>(name) : wide.c_str(), size);
    return CreateModeless(instance, text, size, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialog(dialog);
    if (!state) return FALSE;
    state->result = result;
    if (state->ended) {
        *state->ended = true;
        // Hidden at once, as the user expects; the modal call destroys it when its loop ends.
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (DialogState* state = FindDialog(dialog)) {
        for (HWND c : state->controls)
            if (IsWindow(c) && GetDlgCtrlID(c) == id) return c;
        return nullptr;
    }
    // Any other window: its children, the topmost first.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == id) return c;
    return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
    return TRUE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max_count) {
    if (!text || max_count <= 0) return 0;
    text[0] = 0;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    return static_cast<UINT>(SendMessageW(item, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                          reinterpret_cast<LPARAM>(text)));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wparam, lparam) : 0;
}

// The desktop side sends only messages whose parameters carry no text, which are the same in
// both character sets.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    return SendDlgItemMessageW(dialog, id, message, wparam, lparam);
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    return msg && platform::dialogs::DispatchDialogMessage(dialog, *msg) ? TRUE : FALSE;
}
