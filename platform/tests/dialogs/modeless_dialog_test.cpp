// A modeless dialog from a module's resource, driven by the caller's own message loop with
// IsDialogMessageA, a timer stepping its progress bar, and ended by destroying it from its
// button's command.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/commctrl.h>
#include <platform/control/clock.h>
#include <platform/desktop.h>
#include <platform/dialog.h>
#include <platform/window.h>

#include "dialog_fixture.h"
#include "dialog_script.h"

namespace dialog_test {
namespace {

struct Wait {
    int cancel = 0;
    int ticks = 0;
    std::vector<LRESULT> positions;
};
Wait* wait = nullptr;

INT_PTR CALLBACK ConnectProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_INITDIALOG:
            wait = reinterpret_cast<Wait*>(lparam);
            SendDlgItemMessageA(dialog, 1000, PBM_SETSTEP, 1, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) != IDCANCEL) return FALSE;
            wait->cancel = IDCANCEL;
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return TRUE;
        case WM_TIMER:
            ++wait->ticks;
            SendDlgItemMessageA(dialog, 1000, PBM_STEPIT, 0, 0);
            wait->positions.push_back(SendDlgItemMessageA(dialog, 1000, PBM_GETPOS, 0, 0));
            return TRUE;
    }
    return FALSE;
}

class ModelessDialog : public DialogFixture {};

TEST_F(ModelessDialog, RunsInTheCallersLoopUntilItsCancelButtonDestroysIt) {
    struct Case {
        const char* how;
        bool by_key;
    } cases[] = {{"button", false}, {"Esc key", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Wait state;
        HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, ConnectProc,
                                         reinterpret_cast<LPARAM>(&state));
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE
        ShowWindow(dialog, SW_SHOW);
        SetTimer(dialog, 0, 100, nullptr);
        Script script;
        script.Then([] { platform::control::AdvanceClock(10500); }).Then([&] {
            if (c.by_key) {
                SetFocus(GetDlgItem(dialog, 2));
                platform::control::InjectKeyDown(VK_ESCAPE);
            } else {
                TapItem(dialog, 2);
            }
        });
        MSG msg{};
        int loops = 0;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0 && ++loops < 100000) {
            if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        EXPECT_EQ(msg.message, UINT(WM_QUIT));
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(state.cancel, IDCANCEL);
        ASSERT_EQ(state.ticks, 105);
        // One step a tick over the default range 0 to 100, starting again past the end.
        EXPECT_EQ(state.positions[0], 1);
        EXPECT_EQ(state.positions[99], 100);
        EXPECT_EQ(state.positions[100], 1);
        EXPECT_EQ(state.positions[104], 5);
    }
}

TEST_F(ModelessDialog, ControlsOfTheTemplateInOrder) {
    Wait state;
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, ConnectProc,
                                     reinterpret_cast<LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    WCHAR caption[32] = {};
    GetWindowTextW(dialog, caption, 32);
    EXPECT_EQ(std::u16string(caption), u"Соединение с КПК");
    WCHAR text[128] = {};
    GetDlgItemTextW(dialog, -1, text, 128);
    EXPECT_EQ(std::u16string(text),
              u"Программа установки ожидает установления соединения Microsoft ActiveSync c "
              u"Вашим КПК.");
    EXPECT_EQ(GetDlgItemTextW(dialog, 2, text, 128), 6u);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1000, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(199), nullptr, ConnectProc, 0), nullptr);
    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
}  // namespace dialog_test
