// What the dialogs and their controls draw with: one palette and a few drawing helpers.
#pragma once

#include <platform/window.h>
#include <platform/wintypes.h>

#include <string>

namespace platform::dialogs {

inline constexpr COLORREF kDialogBackground = RGB(255, 255, 255);
inline constexpr COLORREF kText = RGB(0, 0, 0);
inline constexpr COLORREF kGrayText = RGB(150, 150, 150);
inline constexpr COLORREF kFrame = RGB(0, 0, 0);
inline constexpr COLORREF kHighlight = RGB(0, 0, 128);
inline constexpr COLORREF kHighlightText = RGB(255, 255, 255);
inline constexpr COLORREF kFace = RGB(224, 224, 224);

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour);
// Text in rect with DrawTextW's format, transparent background, in the given colour and font.
void DrawLabel(HDC dc, HFONT font, const std::u16string& text, RECT rect, UINT format,
               COLORREF colour);
// Width and height of text in the font.
SIZE MeasureText(HDC dc, HFONT font, const char16_t* text, int count);

// A control's WM_PAINT: BeginPaint, and the client area filled with the background, when it is
// made; EndPaint when it goes out of scope.
class ControlPaint {
  public:
    explicit ControlPaint(HWND hwnd, COLORREF background = kDialogBackground);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    HDC dc() const { return dc_; }
    const RECT& client() const { return client_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
    RECT client_{};
};

// The font a control draws with: its own (WM_SETFONT), else its dialog's.
HFONT ControlFont(HWND control);
// WM_COMMAND with the control's id and a notification code, to its parent.
void NotifyParent(HWND control, WORD code);

}  // namespace platform::dialogs
