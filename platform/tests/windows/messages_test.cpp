// Window lifetime messages, the queue's order, sending against posting, filters and defaults.
#include <platform/control/inspection.h>
#include <platform/clock.h>
#include <platform/control/clock.h>
#include <platform/control/input.h>
#include <platform/control/leaks.h>
#include <platform/desktop.h>

#include <thread>

#include "window_fixture.h"

using MessagesTest = WindowTest;

TEST_F(MessagesTest, CreationAndDestructionSendTheirMessagesInOrder) {
    HWND top = TopLevel({0, 0, 100, 100});
    HWND first = Child(top, {0, 0, 10, 10}, 1);
    HWND second = Child(top, {10, 0, 20, 10}, 2);
    ASSERT_TRUE(top && first && second);
    EXPECT_EQ(Messages(first), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));

    log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const LoggedMessage& m : log) {
        if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY) order.push_back({m.hwnd, m.msg});
    }
    // The window hears of its end before its children; the last word goes to it after them.
    // Children are in z-order, the one created last in front.
    std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},     {second, WM_DESTROY},
                                                {first, WM_DESTROY},   {second, WM_NCDESTROY},
                                                {first, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, first, second}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(platform::control::LiveWindows(), 0);
}

TEST_F(MessagesTest, CreateFailsWhenWmCreateRefuses) {
    RECT r{0, 0, 50, 50};
    // No handler can be set for a window before it exists, so a class of its own refuses.
    static bool refuse = true;
    WNDCLASSW wc{};
    wc.lpszClassName = u"Refusing";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE && refuse) return -1;
        return DefWindowProcW(h, m, w, l);
    };
    ASSERT_TRUE(RegisterClassW(&wc));
    EXPECT_EQ(TopLevel(r, WS_POPUP, 0, u"Refusing"), nullptr);
    EXPECT_EQ(platform::control::LiveWindows(), 0);
    refuse = false;
    EXPECT_NE(TopLevel(r, WS_POPUP, 0, u"Refusing"), nullptr);
}

TEST_F(MessagesTest, SendCallsAtOncePostWaitsForTheLoop) {
    HWND w = TopLevel({0, 0, 10, 10}, WS_POPUP);
    handlers[w] = [](HWND, UINT msg, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
        if (msg >= WM_USER) return LRESULT(wparam * 2);
        return std::nullopt;
    };
    log.clear();
    EXPECT_EQ(SendMessageW(w, WM_USER, 21, 0), 42);
    EXPECT_EQ(Messages(w), std::vector<UINT>{WM_USER});

    log.clear();
    EXPECT_TRUE(PostMessageW(w, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostMessageW(w, WM_USER + 2, 0, 0));
    EXPECT_TRUE(Messages(w).empty());
    platform::control::PumpUntilIdle();
    EXPECT_EQ(Messages(w), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(MessagesTest, MessagesForADestroyedWindowGoNowhere) {
    HWND w = TopLevel({0, 0, 10, 10}, WS_POPUP);
    EXPECT_TRUE(PostMessageW(w, WM_USER, 0, 0));
    DestroyWindow(w);
    log.clear();
    platform::control::PumpUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
    // A handle is never given out again.
    HWND next = TopLevel({0, 0, 10, 10}, WS_POPUP);
    EXPECT_NE(next, w);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MessagesTest, QueueHandsOutPostedThenQuitThenPaintThenTimer) {
    HWND w = TopLevel({0, 0, 10, 10});
    platform::control::PumpUntilIdle();
    SetTimer(w, 7, 100, nullptr);
    Sleep(100);  // due, but nothing delivered yet
    InvalidateRect(w, nullptr, FALSE);
    PostMessageW(w, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessageW(w, WM_USER + 2, 0, 0);

    std::vector<UINT> order;
    MSG msg;
    while (order.size() < 5 && GetMessageA(&msg, nullptr, 0, 0) >= 0) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 3u);
        }
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1) << "nothing is left";
}

TEST_F(MessagesTest, GetMessageFiltersByWindowAndRange) {
    HWND a = TopLevel({0, 0, 10, 10}, WS_POPUP);
    HWND a_child = Child(a, {0, 0, 5, 5}, 1, WS_CHILD);
    HWND b = TopLevel({0, 0, 10, 10}, WS_POPUP);
    PostMessageW(b, WM_USER + 1, 0, 0);
    PostMessageW(a_child, WM_USER + 2, 0, 0);
    PostMessageW(a, WM_USER + 3, 0, 0);

    struct Case {
        const char* name;
        HWND filter;
        UINT min, max;
        UINT expected;  // 0: nothing
    } cases[] = {
        {"window and its children", a, 0, 0, WM_USER + 2},
        {"range", nullptr, WM_USER + 3, WM_USER + 3, WM_USER + 3},
        {"nothing in range", nullptr, WM_USER + 9, WM_USER + 9, 0},
        {"what is left", nullptr, 0, 0, WM_USER + 1},
        {"then nothing", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSG msg{};
        const BOOL got = GetMessageA(&msg, c.filter, c.min, c.max);
        EXPECT_EQ(got, c.expected != 0 ? 1 : -1);
        if (got > 0) {
            EXPECT_EQ(msg.message, c.expected);
        }
    }
}

TEST_F(MessagesTest, GetMessageWithNothingToWaitForFailsUnlessTheIdleHandlerActs) {
    HWND w = TopLevel({0, 0, 10, 10}, WS_POPUP);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1);
    HWND gone = TopLevel({0, 0, 10, 10}, WS_POPUP);
    DestroyWindow(gone);
    EXPECT_EQ(GetMessageA(&msg, gone, 0, 0), -1) << "waiting for a window that is not there";

    int calls = 0;
    platform::control::SetIdleHandler([&] {
        ++calls;
        PostMessageW(w, WM_USER, 5, 0);
        return true;
    });
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_EQ(calls, 1);

    PostQuitMessage(9);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessagesTest, DefaultProcedureKeepsTheTextAndClosesTheWindow) {
    HWND w = TopLevel({0, 0, 10, 10}, WS_POPUP);
    EXPECT_EQ(SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Русский")), TRUE);
    EXPECT_EQ(GetWindowTextLengthW(w), 7);
    struct Case {
        int max_count;
        std::u16string expected;
        int copied;
    } cases[] = {{100, u"Русский", 7}, {4, u"Рус", 3}, {1, u"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_count);
        WCHAR buffer[100];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(GetWindowTextW(w, buffer, c.max_count), c.copied);
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
    EXPECT_EQ(DefWindowProcW(w, WM_USER + 77, 1, 2), 0);
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MessagesTest, WindowDataAndSubclassing) {
    ASSERT_TRUE(RegisterRecordingClass(nullptr, u"WithExtra", 24));
    HWND w = TopLevel({0, 0, 10, 10}, WS_POPUP, 0, u"WithExtra");
    HWND child = Child(w, {0, 0, 5, 5}, 1030);
    EXPECT_EQ(GetWindowLongPtrW(child, GWLP_ID), 1030);

    EXPECT_EQ(SetWindowLongPtrW(w, 8, 0x1234567887654321), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, 8), 0x1234567887654321);
    EXPECT_EQ(SetWindowLongPtrW(w, 20, 1), 0) << "past the extra bytes";
    EXPECT_EQ(GetWindowLongPtrW(w, 20), 0);
    SetWindowLongPtrW(w, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 99);

    static WNDPROC original;
    static int seen;
    seen = 0;
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        w, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_USER) ++seen;
            return original(h, m, wp, lp);
        })));
    EXPECT_EQ(original, &WindowTest::Proc);
    log.clear();
    SendMessageW(w, WM_USER, 0, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Messages(w), std::vector<UINT>{WM_USER}) << "the original still runs";
}

TEST_F(MessagesTest, ClassesAreNamedOncePerInstanceAndOutliveNoWindow) {
    EXPECT_EQ(RegisterRecordingClass(nullptr), 0) << "registered by the fixture already";
    HWND w = TopLevel({0, 0, 10, 10}, WS_POPUP, 0, u"recordingwindow");
    EXPECT_NE(w, nullptr) << "class names ignore case";
    EXPECT_FALSE(UnregisterClassW(class_name, nullptr)) << "a window of it lives";
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassW(class_name, nullptr));
    EXPECT_EQ(TopLevel({0, 0, 10, 10}), nullptr);
    EXPECT_NE(RegisterRecordingClass(nullptr), 0);
}

TEST_F(MessagesTest, ClassAtomsAreGivenBackWithTheirClasses) {
    // More registrations than there are atoms, each class unregistered before the next.
    for (int i = 0; i < 20000; ++i) {
        ASSERT_NE(RegisterRecordingClass(nullptr, u"Passing"), 0) << "registration " << i;
        ASSERT_TRUE(UnregisterClassW(u"Passing", nullptr));
    }
    // All 16,384 atoms at once (the fixture's class holds one): the next registration fails
    // until a class gives its atom back.
    std::vector<std::u16string> names;
    std::vector<ATOM> atoms;
    for (int i = 0; i < 16383; ++i) {
        names.push_back(u"Held" + std::u16string(1, char16_t(u'A' + i % 26)) +
                        std::u16string(1, char16_t(0x400 + i / 26)));
        atoms.push_back(RegisterRecordingClass(nullptr, names.back().c_str()));
        ASSERT_NE(atoms.back(), 0) << "class " << i;
    }
    EXPECT_EQ(RegisterRecordingClass(nullptr, u"OneTooMany"), 0);
    ASSERT_TRUE(UnregisterClassW(names[100].c_str(), nullptr));
    EXPECT_EQ(RegisterRecordingClass(nullptr, u"OneTooMany"), atoms[100]);
    EXPECT_EQ(RegisterRecordingClass(nullptr, u"TwoTooMany"), 0);
    // A fresh device has every atom free again.
    platform::control::ResetDevice(root);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(RegisterRecordingClass(nullptr, names[i].c_str()), 0) << "after the reset " << i;
    }
}

TEST_F(MessagesTest, ResetDeviceLeavesAFreshWindowSystem) {
    HWND w = TopLevel({0, 0, 10, 10});
    Child(w, {0, 0, 5, 5}, 1);
    SetTimer(w, 1, 100, nullptr);
    SetFocus(w);
    SetCapture(w);
    PostMessageW(w, WM_USER, 0, 0);
    platform::control::SetIdleHandler([] { return true; });
    platform::control::AdvanceClock(50);
    log.clear();

    platform::control::ResetDevice(root);
    EXPECT_EQ(Messages(w, {WM_DESTROY}), std::vector<UINT>{WM_DESTROY})
        << "windows end properly, their procedures told";
    EXPECT_EQ(platform::control::LiveWindows(), 0);
    EXPECT_EQ(platform::control::LiveTimers(), 0);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(platform::control::Now(), platform::control::StartTime);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1) << "the queue is empty, the idle handler gone";
    EXPECT_EQ(TopLevel({0, 0, 10, 10}), nullptr) << "classes are gone";
}

TEST_F(MessagesTest, OtherThreadsReachTheRunningLoop) {
    platform::control::UseRealTimeClock();
    HWND w = TopLevel({0, 0, 100, 100});
    std::vector<UINT> seen;
    handlers[w] = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER || msg == WM_LBUTTONDOWN) seen.push_back(msg);
        return std::nullopt;
    };
    std::thread other([w] {
        PostMessageW(w, WM_USER, 0, 0);
        platform::control::InjectPenDown({50, 50});
        platform::control::InjectPenUp({50, 50});
        platform::control::PostToUiThread([] { PostQuitMessage(4); });
    });
    EXPECT_EQ(platform::control::RunMessageLoop(), 4);
    other.join();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_LBUTTONDOWN}));
}
