// Focus and its messages, keys for the focus window, enabling, and the foreground window.
#include <platform/control/inspection.h>
#include <platform/control/input.h>

#include "window_fixture.h"

class FocusTest : public WindowTest {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        top = TopLevel({0, 0, 240, 200});
        edit = Child(top, {0, 0, 100, 20}, 1);
        other = Child(top, {0, 30, 100, 50}, 2);
        log.clear();
    }
    std::vector<std::pair<HWND, UINT>> FocusMessages() {
        std::vector<std::pair<HWND, UINT>> out;
        for (const LoggedMessage& m : log) {
            if (m.msg == WM_SETFOCUS || m.msg == WM_KILLFOCUS) out.push_back({m.hwnd, m.msg});
        }
        return out;
    }
    HWND top, edit, other;
};

TEST_F(FocusTest, MovingTheFocusTellsBothWindowsInOrder) {
    EXPECT_EQ(SetFocus(edit), nullptr);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SetFocus(other), edit);
    using F = std::vector<std::pair<HWND, UINT>>;
    EXPECT_EQ(FocusMessages(),
              (F{{edit, WM_SETFOCUS}, {edit, WM_KILLFOCUS}, {other, WM_SETFOCUS}}));
    auto kill = Logged(WM_KILLFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    EXPECT_EQ(HWND(kill[0].wparam), other);
    EXPECT_EQ(HWND(Logged(WM_SETFOCUS).back().wparam), edit);

    log.clear();
    SetFocus(other);
    EXPECT_TRUE(FocusMessages().empty()) << "focusing the focus window again changes nothing";
}

TEST_F(FocusTest, WindowsThatCannotTakeTheFocus) {
    SetFocus(edit);
    struct Case {
        const char* name;
        std::function<HWND(FocusTest&)> make;
    } cases[] = {
        {"disabled",
         [](FocusTest& t) {
             return t.Child(t.top, {0, 60, 10, 70}, 3, WS_CHILD | WS_VISIBLE | WS_DISABLED);
         }},
        {"destroyed",
         [](FocusTest& t) {
             HWND h = t.Child(t.top, {0, 60, 10, 70}, 4);
             DestroyWindow(h);
             return h;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND target = c.make(*this);
        log.clear();
        EXPECT_EQ(SetFocus(target), nullptr);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_TRUE(FocusMessages().empty());
    }
}

TEST_F(FocusTest, LosingTheFocusWindow) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        bool killfocus_sent;
    } cases[] = {
        {"disabled", [](HWND h) { EnableWindow(h, FALSE); }, true},
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }, true},
        {"destroyed", [](HWND h) { DestroyWindow(h); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = Child(top, {0, 60, 10, 70}, 5);
        SetFocus(h);
        log.clear();
        c.act(h);
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(!Logged(WM_KILLFOCUS).empty(), c.killfocus_sent);
        if (IsWindow(h)) DestroyWindow(h);
    }
}

TEST_F(FocusTest, KeysAndCharactersGoToTheFocusWindow) {
    // Input finds its window when the loop takes it: with no focus then, it is dropped.
    platform::control::InjectChar(u'a');
    platform::control::PumpUntilIdle();
    SetFocus(edit);
    platform::control::InjectKeyDown(VK_BACK);
    platform::control::InjectKeyUp(VK_BACK);
    platform::control::InjectChar(u'ж');
    log.clear();
    platform::control::PumpUntilIdle();
    struct Expect {
        UINT msg;
        WPARAM wparam;
    } expected[] = {{WM_KEYDOWN, VK_BACK}, {WM_KEYUP, VK_BACK}, {WM_CHAR, u'ж'}};
    std::vector<LoggedMessage> keys;
    for (const LoggedMessage& m : log) {
        if (m.msg >= WM_KEYDOWN && m.msg <= WM_CHAR) keys.push_back(m);
    }
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].hwnd, edit);
        EXPECT_EQ(keys[i].msg, expected[i].msg);
        EXPECT_EQ(keys[i].wparam, expected[i].wparam);
    }
    MSG down{edit, WM_KEYDOWN, VK_SPACE, 1, 0, {}};
    EXPECT_FALSE(TranslateMessage(&down));
    EXPECT_EQ(platform::control::PumpUntilIdle(), 0) << "translation makes no characters";
}

TEST_F(FocusTest, EnablingReportsThePreviousStateAndTellsTheWindow) {
    EXPECT_TRUE(IsWindowEnabled(edit));
    EXPECT_FALSE(EnableWindow(edit, FALSE)) << "was enabled";
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_TRUE(EnableWindow(edit, FALSE)) << "was disabled";
    EXPECT_TRUE(EnableWindow(edit, TRUE));
    auto enables = Logged(WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u) << "no message when nothing changes";
    EXPECT_EQ(enables[0].wparam, WPARAM(FALSE));
    EXPECT_EQ(enables[1].wparam, WPARAM(TRUE));
}

TEST_F(FocusTest, ShownWindowsComeToTheForeground) {
    EXPECT_EQ(GetForegroundWindow(), top);
    HWND quiet = TopLevel({0, 0, 10, 10}, WS_POPUP);
    ShowWindow(quiet, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetForegroundWindow(), top) << "shown without activating";
    HWND loud = TopLevel({0, 0, 10, 10});
    EXPECT_EQ(GetForegroundWindow(), loud);
    DestroyWindow(top);
    EXPECT_EQ(GetForegroundWindow(), loud) << "the frontmost visible window takes over";
    EXPECT_EQ(GetWindow(loud, GW_HWNDNEXT), quiet);
}
