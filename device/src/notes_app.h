// The device's text application: a top-level window over the upper part of the screen that has
// the keyboard focus and shows what it receives, with a caret. Characters insert at the caret,
// backspace (character 8) deletes before it, Enter (character 13) starts a new line, and the
// arrow keys move the caret. Its title bar carries an "Options" button that opens the input
// panel's settings.
#pragma once

#include <platform/window.h>

#include <functional>
#include <string>

namespace device {

class NotesApp {
  public:
    // Creates and shows the window in `bounds` (screen coordinates) and gives it the focus.
    NotesApp(HINSTANCE instance, RECT bounds, std::function<void()> on_options);
    ~NotesApp();
    NotesApp(const NotesApp&) = delete;
    NotesApp& operator=(const NotesApp&) = delete;

    HWND window() const { return window_; }
    const std::u16string& text() const { return text_; }
    size_t caret() const { return caret_; }

    static constexpr int kTitleHeight = 24;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam);
    void OnChar(char16_t c);
    void OnKey(UINT vk);
    void Paint();
    RECT OptionsButton() const;

    HWND window_ = nullptr;
    std::u16string text_;
    size_t caret_ = 0;
    bool options_pressed_ = false;
    std::function<void()> on_options_;
};

}  // namespace device
