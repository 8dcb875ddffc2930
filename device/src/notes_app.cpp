#include "notes_app.h"

#include <platform/gdi.h>

#include <algorithm>
#include <vector>

namespace device {
namespace {

constexpr const char16_t* kClassName = u"VelopisNotes";
constexpr COLORREF kTitleColour = RGB(0, 51, 153);
constexpr int kMargin = 4;

struct LineSpan {
    size_t begin;
    size_t end;  // one past the last character shown on the line
};

// Breaks text into lines at line ends and, where a line is wider than the width, before the
// character that would not fit.
std::vector<LineSpan> LayOut(HDC dc, const std::u16string& text, int width) {
    std::vector<LineSpan> lines;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\r') {
            lines.push_back({begin, i});
            begin = i + 1;
            continue;
        }
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str() + begin, int(i + 1 - begin), &extent);
        if (extent.cx > width && i > begin) {
            lines.push_back({begin, i});
            begin = i;
        }
    }
    return lines;
}

}  // namespace

NotesApp::NotesApp(HINSTANCE instance, RECT bounds, std::function<void()> on_options)
    : on_options_(std::move(on_options)) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, kClassName, u"Notes", WS_POPUP | WS_VISIBLE, bounds.left,
                              bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                              nullptr, nullptr, instance, this);
    SetFocus(window_);
}

NotesApp::~NotesApp() {
    if (IsWindow(window_)) DestroyWindow(window_);
    UnregisterClassW(kClassName, nullptr);
}

LRESULT CALLBACK NotesApp::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<NotesApp*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
    self->window_ = hwnd;
    return self->Handle(msg, wparam, lparam);
}

LRESULT NotesApp::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_CHAR:
            OnChar(static_cast<char16_t>(wparam));
            return 0;
        case WM_KEYDOWN:
            OnKey(static_cast<UINT>(wparam));
            return 0;
        case WM_LBUTTONDOWN: {
            POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            RECT button = OptionsButton();
            if (PtInRect(&button, p)) {
                options_pressed_ = true;
                SetCapture(window_);
                InvalidateRect(window_, &button, FALSE);
            }
            SetFocus(window_);
            return 0;
        }
        case WM_LBUTTONUP: {
            if (!options_pressed_) return 0;
            options_pressed_ = false;
            ReleaseCapture();
            RECT button = OptionsButton();
            InvalidateRect(window_, &button, FALSE);
            POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (PtInRect(&button, p) && on_options_) on_options_();
            SetFocus(window_);
            return 0;
        }
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DESTROY:
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            return 0;
    }
    return DefWindowProcW(window_, msg, wparam, lparam);
}

void NotesApp::OnChar(char16_t c) {
    if (c == 8) {
        if (caret_ == 0) return;
        text_.erase(--caret_, 1);
    } else if (c == u'\r' || c == u'\n') {
        text_.insert(caret_++, 1, u'\r');
    } else if (c >= 0x20) {
        text_.insert(caret_++, 1, c);
    } else {
        return;  // other control characters have no glyph and no editing meaning here
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void NotesApp::OnKey(UINT vk) {
    size_t before = caret_;
    switch (vk) {
        case VK_LEFT:
            if (caret_ > 0) --caret_;
            break;
        case VK_RIGHT:
            if (caret_ < text_.size()) ++caret_;
            break;
        case VK_HOME:
            caret_ = 0;
            break;
        case VK_END:
            caret_ = text_.size();
            break;
        case VK_DELETE:
            if (caret_ < text_.size()) {
                text_.erase(caret_, 1);
                InvalidateRect(window_, nullptr, TRUE);
            }
            return;
    }
    if (caret_ != before) InvalidateRect(window_, nullptr, TRUE);
}

RECT NotesApp::OptionsButton() const {
    RECT client{};
    GetClientRect(window_, &client);
    return RECT{client.right - 64, 3, client.right - 3, kTitleHeight - 3};
}

void NotesApp::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    RECT client{};
    GetClientRect(window_, &client);

    // Title bar with the options button.
    RECT title{0, 0, client.right, kTitleHeight};
    HBRUSH title_brush = CreateSolidBrush(kTitleColour);
    FillRect(dc, &title, title_brush);
    DeleteObject(title_brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT caption{kMargin + 2, 0, client.right - 70, kTitleHeight};
    DrawTextW(dc, u"Notes", -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    RECT button = OptionsButton();
    FillRect(dc, &button,
             static_cast<HBRUSH>(GetStockObject(options_pressed_ ? BLACK_BRUSH : WHITE_BRUSH)));
    SetTextColor(dc, options_pressed_ ? RGB(255, 255, 255) : kTitleColour);
    DrawTextW(dc, u"Options", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // The text, scrolled so that the caret's line is in view.
    RECT area{kMargin, kTitleHeight + kMargin, client.right - kMargin, client.bottom - kMargin};
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int line_height = std::max<int>(1, metrics.tmHeight);
    const int visible_lines = std::max(1, int(area.bottom - area.top) / line_height);
    std::vector<LineSpan> lines = LayOut(dc, text_, area.right - area.left);
    size_t caret_line = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (caret_ >= lines[i].begin && caret_ <= lines[i].end) caret_line = i;
    const size_t first =
        caret_line + 1 > size_t(visible_lines) ? caret_line + 1 - visible_lines : 0;

    SetTextColor(dc, RGB(0, 0, 0));
    for (size_t i = first; i < lines.size() && i < first + visible_lines; ++i) {
        const int y = area.top + int(i - first) * line_height;
        const LineSpan& line = lines[i];
        if (line.end > line.begin)
            ExtTextOutW(dc, area.left, y, 0, nullptr, text_.c_str() + line.begin,
                        UINT(line.end - line.begin), nullptr);
        if (i == caret_line) {
            SIZE before{};
            GetTextExtentPoint32W(dc, text_.c_str() + line.begin, int(caret_ - line.begin),
                                  &before);
            RECT caret{area.left + before.cx, y, area.left + before.cx + 1, y + line_height};
            FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    EndPaint(window_, &ps);
}

}  // namespace device
