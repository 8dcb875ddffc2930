// The dialog manager driven through the layer: modal and modeless dialogs, geometry from the
// dialog font, the title-bar OK, keyboard navigation, item calls.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/commctrl.h>
#include <platform/control/leaks.h>
#include <platform/control/pump.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_script.h"

namespace dialog_test {
namespace {

constexpr int kCaptionHeight = 18;  // the caption bar the layer draws

const char kTemplate[] =
    "DIALOG 0, 0, 139, 100\n"
    "STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_CENTER\n"
    "CAPTION \"Проба\"\n"
    "FONT 8, \"System\"\n"
    "BEGIN\n"
    "CONTROL \"Метка\", 10, STATIC, SS_CENTER | WS_VISIBLE, 3, 2, 60, 9\n"
    "CONTROL \"\", 11, EDIT, ES_CENTER | ES_UPPERCASE | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 3, "
    "14, 60, 14\n"
    "CONTROL \"Первая\", 12, BUTTON, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 3, 40, 60, 15\n"
    "CONTROL \"Вторая\", 13, BUTTON, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 70, 40, 60, 15\n"
    "CONTROL \"Скрытая\", 14, BUTTON, BS_PUSHBUTTON | WS_TABSTOP, 3, 60, 60, 15\n"
    "END\n";

LPCDLGTEMPLATEW Template(const char* text) {
    return reinterpret_cast<LPCDLGTEMPLATEW>(text);
}

// What a test's dialog procedure saw.
struct Seen {
    HWND dialog = nullptr;
    LPARAM init_param = 0;
    WPARAM init_focus = 0;
    std::vector<std::pair<int, int>> commands;  // (id, notification)
    int end_on = -1;                            // EndDialog(id) when this command comes
    bool done_button = false;
};
Seen* seen = nullptr;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_INITDIALOG:
            seen->dialog = dialog;
            seen->init_param = lparam;
            seen->init_focus = wparam;
            if (seen->done_button) {
                SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON};
                SHInitDialog(&info);
            }
            return TRUE;
        case WM_COMMAND:
            seen->commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
            if (LOWORD(wparam) == seen->end_on) EndDialog(dialog, 1000 + LOWORD(wparam));
            return TRUE;
    }
    return FALSE;
}

class DialogManager : public RecordingFixture<Seen, seen> {
  protected:
    INT_PTR Run(LPARAM param = 0) {
        return DialogBoxIndirectParamW(nullptr, Template(kTemplate), nullptr, RecordingProc, param);
    }
};

TEST_F(DialogManager, ModalDialogReturnsWhatEndDialogGaveAndIsDestroyed) {
    int before = platform::control::LiveWindows();
    seen_.end_on = 13;
    Script script;
    script.Then([&] { TapItem(seen_.dialog, 13); });
    EXPECT_EQ(Run(0x1234), 1013);
    EXPECT_EQ(seen_.init_param, 0x1234);
    EXPECT_FALSE(IsWindow(seen_.dialog));
    EXPECT_EQ(platform::control::LiveWindows(), before);
}

TEST_F(DialogManager, ModalDialogGivesUpWhenNothingMovesOn) {
    int before = platform::control::LiveWindows();
    EXPECT_EQ(Run(), -1);
    EXPECT_FALSE(IsWindow(seen_.dialog));
    EXPECT_EQ(platform::control::LiveWindows(), before);
}

TEST_F(DialogManager, MalformedTemplateCreatesNothing) {
    int before = platform::control::LiveWindows();
    const char broken[] =
        "DIALOG 0, 0, 10, 10\nBEGIN\nCONTROL \"\", 1, NOSUCH, 0, 0, 0, 1, 1\nEND\n";
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, Template(broken), nullptr, RecordingProc, 0), -1);
    EXPECT_EQ(seen_.dialog, nullptr);
    EXPECT_EQ(platform::control::LiveWindows(), before);
}

TEST_F(DialogManager, UnitsBecomePixelsFromTheDialogFont) {
    Script script;
    SIZE base{};
    // Place and size are each turned into pixels, as the template gives them.
    struct Item {
        int id;
        RECT place, size;
    } items[] = {{10, {3, 2, 0, 0}, {0, 0, 60, 9}},
                 {12, {3, 40, 0, 0}, {0, 0, 60, 15}},
                 {13, {70, 40, 0, 0}, {0, 0, 60, 15}}};
    script.Then([&] {
        HWND d = seen_.dialog;
        // The dialog units come from the font's average letter width and cell height, as the
        // handheld's dialogs have them.
        HDC dc = GetDC(d);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0)));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SIZE letters{};
        GetTextExtentPoint32W(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                              &letters);
        SelectObject(dc, old);
        ReleaseDC(d, dc);
        base = SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
        auto across = [&](LONG units) { return (units * base.cx + 2) / 4; };
        auto down = [&](LONG units) { return (units * base.cy + 4) / 8; };

        RECT client{};
        GetClientRect(d, &client);
        EXPECT_EQ(client.right, across(139));
        EXPECT_EQ(client.bottom, down(100));
        for (const Item& item : items) {
            SCOPED_TRACE(item.id);
            RECT place{across(item.place.left), down(item.place.top), 0, 0};
            RECT size{0, 0, across(item.size.right), down(item.size.bottom)};
            RECT r{};
            GetWindowRect(GetDlgItem(d, item.id), &r);
            POINT corner{r.left, r.top};
            ScreenToClient(d, &corner);
            EXPECT_EQ(corner.x, place.left);
            EXPECT_EQ(corner.y, place.top);
            EXPECT_EQ(r.right - r.left, size.right);
            EXPECT_EQ(r.bottom - r.top, size.bottom);
        }
        // DS_CENTER: the whole window, caption included, is centred on the screen.
        RECT window{};
        GetWindowRect(d, &window);
        EXPECT_LE(std::abs(window.left + window.right - 240), 1);
        EXPECT_LE(std::abs(window.top + window.bottom - 320), 1);
        EndDialog(d, 7);
    });
    EXPECT_EQ(Run(), 7);
    EXPECT_GT(base.cx, 4);
    EXPECT_GT(base.cy, 8);
}

TEST_F(DialogManager, FocusStartsOnTheFirstTabStopAndTabMovesOnVisibleOnes) {
    Script script;
    std::vector<int> focus;
    int init_focus = 0;
    auto record = [&] {
        focus.push_back(static_cast<int>(GetWindowLongPtrW(GetFocus(), GWLP_ID)));
    };
    script
        .Then([&] {
            init_focus = static_cast<int>(
                GetWindowLongPtrW(reinterpret_cast<HWND>(seen_.init_focus), GWLP_ID));
        })
        .Then(record)
        .Then([] { platform::control::InjectKeyDown(VK_TAB); })
        .Then(record)
        .Then([] { platform::control::InjectKeyDown(VK_TAB); })
        .Then(record)
        .Then([] { platform::control::InjectKeyDown(VK_TAB); })
        .Then(record)
        .Then([&] { EndDialog(seen_.dialog, 0); });
    Run();
    EXPECT_EQ(init_focus, 11);  // WM_INITDIALOG is told which control gets the focus
    // 14 is not visible, so the order wraps from 13 back to the edit field.
    EXPECT_EQ(focus, (std::vector<int>{11, 12, 13, 11}));
}

TEST_F(DialogManager, EscapeAndEnterBecomeCommands) {
    Script script;
    script.Then([] { platform::control::InjectKeyDown(VK_ESCAPE); })
        .Then([] { platform::control::InjectKeyDown(VK_RETURN); })
        .Then([&] {
            SetFocus(GetDlgItem(seen_.dialog, 13));
            platform::control::InjectKeyDown(VK_RETURN);
        })
        .Then([&] { EndDialog(seen_.dialog, 0); });
    Run();
    // Esc: IDCANCEL; Enter in the edit field: the default command IDOK; Enter on a button: it.
    std::vector<std::pair<int, int>> expected{{IDCANCEL, 0}, {IDOK, BN_CLICKED}, {13, BN_CLICKED}};
    std::vector<std::pair<int, int>> commands;
    for (auto c : seen_.commands)
        if (c.first != 11) commands.push_back(c);  // the edit field's focus notifications
    EXPECT_EQ(commands, expected);
}

TEST_F(DialogManager, DoneButtonInTheCaptionSendsOk) {
    seen_.done_button = true;
    seen_.end_on = IDOK;
    Script script;
    script.Then([&] {
        RECT window{};
        GetWindowRect(seen_.dialog, &window);
        // The button sits at the right end of the caption bar.
        Tap(POINT{window.right - 12, window.top + kCaptionHeight / 2 + 1});
    });
    EXPECT_EQ(Run(), 1000 + IDOK);
}

TEST_F(DialogManager, CaptionWithoutDoneButtonSendsNothing) {
    Script script;
    script
        .Then([&] {
            RECT window{};
            GetWindowRect(seen_.dialog, &window);
            Tap(POINT{window.right - 12, window.top + kCaptionHeight / 2 + 1});
        })
        .Then([&] { EndDialog(seen_.dialog, 5); });
    EXPECT_EQ(Run(), 5);
    for (auto c : seen_.commands) EXPECT_EQ(c.first, 11);  // only the edit field's own notices
}

TEST_F(DialogManager, ItemCalls) {
    Script script;
    script.Then([&] {
        HWND d = seen_.dialog;
        EXPECT_TRUE(SetDlgItemTextW(d, 10, u"Новая"));
        WCHAR text[16] = {};
        EXPECT_EQ(GetDlgItemTextW(d, 10, text, 16), 5u);
        EXPECT_EQ(std::u16string(text), u"Новая");
        EXPECT_EQ(GetDlgItemTextW(d, 10, text, 3), 2u);  // cut to fit, terminated
        EXPECT_EQ(std::u16string(text), u"Но");
        EXPECT_EQ(GetDlgItemTextW(d, 99, text, 16), 0u);  // no such item: empty
        EXPECT_EQ(text[0], 0);
        EXPECT_FALSE(SetDlgItemTextW(d, 99, u"x"));
        EXPECT_EQ(SendDlgItemMessageW(d, 99, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(static_cast<int>(GetWindowLongPtrW(GetDlgItem(d, 12), GWLP_ID)), 12);
        EXPECT_EQ(GetDlgItem(d, 99), nullptr);
        EXPECT_FALSE(EndDialog(GetDlgItem(d, 12), 0));  // a control is no dialog
        EndDialog(d, 3);
    });
    EXPECT_EQ(Run(), 3);
}

TEST_F(DialogManager, NestedModalDialogsReturnInOrderAndRestoreFocus) {
    static HWND outer = nullptr;
    static HWND inner = nullptr;
    static INT_PTR inner_result = 0;
    struct Procs {
        static INT_PTR CALLBACK Inner(HWND d, UINT msg, WPARAM w, LPARAM) {
            if (msg == WM_INITDIALOG) inner = d;
            if (msg == WM_COMMAND && LOWORD(w) == 12) EndDialog(d, 21);
            return msg == WM_INITDIALOG;
        }
        static INT_PTR CALLBACK Outer(HWND d, UINT msg, WPARAM w, LPARAM) {
            if (msg == WM_INITDIALOG) outer = d;
            if (msg == WM_COMMAND && LOWORD(w) == 13) {
                inner_result =
                    DialogBoxIndirectParamW(nullptr, Template(kTemplate), nullptr, Inner, 0);
            }
            if (msg == WM_COMMAND && LOWORD(w) == 12) EndDialog(d, 11);
            return msg == WM_INITDIALOG || msg == WM_COMMAND;
        }
    };
    bool focus_back = false;
    Script script;
    script.Then([] { TapItem(outer, 13); }).Then([] { TapItem(inner, 12); }).Then([&] {
        focus_back = GetFocus() == GetDlgItem(outer, 13);
        TapItem(outer, 12);
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, Template(kTemplate), nullptr, Procs::Outer, 0), 11);
    EXPECT_EQ(inner_result, 21);
    EXPECT_FALSE(IsWindow(inner));
    // The tapped button of the outer dialog had the focus before the inner one opened.
    EXPECT_TRUE(focus_back);
}

}  // namespace
}  // namespace dialog_test
