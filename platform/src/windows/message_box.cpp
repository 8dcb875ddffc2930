// Message boxes: answered by the test's responder, or shown as a modal window on the screen.
#include "message_box.h"

#include <platform/control/inspection.h>
#include <platform/control/message_boxes.h>
#include <platform/gdi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "modal_loop.h"
#include "window_calls.h"
#include "window_system.h"

using namespace platform::windows;
using platform::control::MessageBoxRecord;

namespace {

struct Button {
    int id;
    const char16_t* label;
};

// The handheld's interface is Russian, so are the buttons.
std::vector<Button> ButtonsFor(UINT type) {
    const Button ok{IDOK, u"OK"}, cancel{IDCANCEL, u"Отмена"}, yes{IDYES, u"Да"}, no{IDNO, u"Нет"},
        abort{IDABORT, u"Прервать"}, retry{IDRETRY, u"Повтор"}, ignore{IDIGNORE, u"Пропустить"};
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {ok, cancel};
        case MB_ABORTRETRYIGNORE:
            return {abort, retry, ignore};
        case MB_YESNOCANCEL:
            return {yes, no, cancel};
        case MB_YESNO:
            return {yes, no};
        case MB_RETRYCANCEL:
            return {retry, cancel};
        default:
            return {ok};
    }
}

int DefaultAnswer(UINT type) {
    std::vector<Button> buttons = ButtonsFor(type);
    size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0].id;
}

// Esc answers Cancel where there is one; a box with only OK takes it as OK.
int EscapeAnswer(UINT type) {
    std::vector<Button> buttons = ButtonsFor(type);
    for (const Button& b : buttons) {
        if (b.id == IDCANCEL) return IDCANCEL;
    }
    return buttons.size() == 1 ? buttons[0].id : 0;
}

struct Boxes {
    platform::control::MessageBoxResponder responder;
    std::vector<MessageBoxRecord> shown;
};

Boxes& TheBoxes() {
    static Boxes boxes;
    return boxes;
}

// The state of one box on the screen, reached from its window procedure.
struct BoxWindow {
    MessageBoxRecord* record;
    bool done = false;
    int answer = 0;
};

constexpr const char16_t* box_class = u"VelopisMessageBox";
constexpr const char16_t* button_class = u"VelopisMessageBoxButton";
constexpr int box_width = 220;
constexpr int margin = 8;
constexpr int icon_size = 20;
constexpr int button_width = 64;
constexpr int button_height = 22;

BoxWindow* StateOf(HWND box) {
    return reinterpret_cast<BoxWindow*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

void Answer(HWND box, int answer) {
    if (BoxWindow* state = StateOf(box); state && answer) {
        state->answer = answer;
        state->done = true;
    }
}

RECT TextRect(HWND box, UINT type) {
    RECT client;
    GetClientRect(box, &client);
    int left = margin + ((type & MB_ICONMASK) ? icon_size + margin : 0);
    return RECT{left, margin + 2, client.right - margin,
                client.bottom - 2 * margin - button_height};
}

const char16_t* IconLetter(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return u"X";
        case MB_ICONQUESTION:
            return u"?";
        case MB_ICONEXCLAMATION:
            return u"!";
        case MB_ICONINFORMATION:
            return u"i";
        default:
            return nullptr;
    }
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    BoxWindow* state = StateOf(hwnd);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            if (dc && state) {
                UINT type = state->record->flags;
                RECT client;
                GetClientRect(hwnd, &client);
                FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                SetBkMode(dc, TRANSPARENT);
                if (const char16_t* letter = IconLetter(type)) {
                    Ellipse(dc, margin, margin, margin + icon_size, margin + icon_size);
                    RECT icon{margin, margin, margin + icon_size, margin + icon_size};
                    DrawTextW(dc, letter, -1, &icon, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                }
                RECT text = TextRect(hwnd, type);
                DrawTextW(dc, state->record->text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
            }
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_COMMAND:
            Answer(hwnd, LOWORD(wparam));
            return 0;
        case WM_KEYDOWN:
            if (state && wparam == VK_RETURN) Answer(hwnd, DefaultAnswer(state->record->flags));
            if (state && wparam == VK_ESCAPE) Answer(hwnd, EscapeAnswer(state->record->flags));
            return 0;
        case WM_CLOSE:
            if (state) Answer(hwnd, EscapeAnswer(state->record->flags));
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// A button is pressed while the pen is on it, and answers when the pen lifts over it.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            if (dc) {
                RECT client;
                GetClientRect(hwnd, &client);
                FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                WCHAR label[32];
                GetWindowTextW(hwnd, label, 32);
                SetBkMode(dc, TRANSPARENT);
                DrawTextW(dc, label, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                if (GetWindowLongPtrW(hwnd, GWLP_USERDATA))
                    BitBlt(dc, 0, 0, client.right, client.bottom, nullptr, 0, 0, DSTINVERT);
            }
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP: {
            bool pressed = GetWindowLongPtrW(hwnd, GWLP_USERDATA) != 0;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            if (GetCapture() == hwnd) ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            RECT client;
            GetClientRect(hwnd, &client);
            POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (pressed && PtInRect(&client, at)) {
                SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 0),
                             reinterpret_cast<LPARAM>(hwnd));
            }
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void RegisterBoxClasses() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = BoxProc;
    wc.lpszClassName = box_class;
    RegisterClassW(&wc);  // fails harmlessly when already registered
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = button_class;
    RegisterClassW(&wc);
}

int TextHeight(const std::u16string& text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    RECT measure{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    DeleteDC(dc);
    return measure.bottom - measure.top;
}

// A real box: centred on the screen above everything, its owner disabled until it is answered.
int ShowBoxWindow(MessageBoxRecord& record) {
    RegisterBoxClasses();
    HWND owner = record.owner && IsWindow(record.owner) ? record.owner : nullptr;
    while (owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
    HWND old_focus = GetFocus();
    HWND old_foreground = GetForegroundWindow();

    std::vector<Button> buttons = ButtonsFor(record.flags);
    int text_left = margin + ((record.flags & MB_ICONMASK) ? icon_size + margin : 0);
    int text_height =
        std::max(TextHeight(record.text, box_width - 2 - text_left - margin), icon_size);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int height = 2 + caption + margin + 2 + text_height + 2 * margin + button_height + margin;
    height = std::min(height, GetSystemMetrics(SM_CYSCREEN));
    int x = (GetSystemMetrics(SM_CXSCREEN) - box_width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    BoxWindow state{&record};
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    HWND box =
        CreateWindowExW(WS_EX_TOPMOST, box_class, record.caption.c_str(), WS_POPUP | WS_CAPTION, x,
                        y, box_width, height, owner, nullptr, nullptr, nullptr);
    if (box) {
        SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        RECT client;
        GetClientRect(box, &client);
        int count = static_cast<int>(buttons.size());
        int row = count * button_width + (count - 1) * margin;
        int bx = (client.right - row) / 2;
        int by = client.bottom - margin - button_height;
        for (const Button& b : buttons) {
            CreateWindowExW(0, button_class, b.label, WS_CHILD | WS_VISIBLE, bx, by, button_width,
                            button_height, box, reinterpret_cast<HMENU>(INT_PTR(b.id)), nullptr,
                            nullptr);
            bx += button_width + margin;
        }
        ShowWindow(box, SW_SHOW);
        SetFocus(box);
        RunModalLoop(state.done);
        DestroyWindow(box);
    }
    if (owner_was_enabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (old_foreground && IsWindow(old_foreground)) SetForegroundWindow(old_foreground);
    if (old_focus && IsWindow(old_focus)) SetFocus(old_focus);
    return state.answer;
}

int ShowBox(MessageBoxRecord record) {
    Boxes& boxes = TheBoxes();
    if (boxes.responder) {
        record.answer = boxes.responder(record);
        bool offered = false;
        for (const Button& b : ButtonsFor(record.flags)) offered |= b.id == record.answer;
        if (!offered) {
            // A test that answers with a button the box does not have is wrong; stop it loudly.
            std::fprintf(stderr, "message box responder answered %d, not a button of the box\n",
                         record.answer);
            std::abort();
        }
    } else {
        record.answer = ShowBoxWindow(record);
    }
    boxes.shown.push_back(record);
    return record.answer;
}

// The system's own caption for a box that brings none.
constexpr const char16_t* default_caption = u"Ошибка";

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    MessageBoxRecord record;
    record.owner = owner;
    record.text = text ? text : u"";
    record.caption = caption ? caption : default_caption;
    record.flags = type;
    return ShowBox(std::move(record));
}

namespace platform::control {

void SetMessageBoxResponder(MessageBoxResponder responder) {
    TheBoxes().responder = std::move(responder);
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
    return TheBoxes().shown;
}

void ClearMessageBoxes() {
    TheBoxes().shown.clear();
}

}  // namespace platform::control

namespace platform::windows {

void ResetMessageBoxes() {
    TheBoxes() = Boxes{};
}

}  // namespace platform::windows
