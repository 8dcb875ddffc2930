// Message boxes: the responder's answers and the record, and real boxes on the screen that run
// their own loop until a button is tapped.
#include <platform/control/inspection.h>
#include <platform/control/input.h>
#include <platform/control/leaks.h>
#include <platform/control/message_boxes.h>
#include <platform/control/screen.h>

#include "window_fixture.h"

using platform::control::MessageBoxes;
using platform::control::SetMessageBoxResponder;

namespace {

HWND ButtonOf(HWND box, int id) {
    for (HWND b = GetWindow(box, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
        if (static_cast<int>(GetWindowLongPtrW(b, GWLP_ID)) == id) return b;
    }
    return nullptr;
}

void Tap(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::control::InjectPenDown(centre);
    platform::control::InjectPenUp(centre);
}

}  // namespace

using MessageBoxTest = WindowTest;

TEST_F(MessageBoxTest, TheResponderAnswersAndEveryBoxIsRecorded) {
    HWND owner = TopLevel({0, 0, 100, 100});
    SetMessageBoxResponder([](const platform::control::MessageBoxRecord& box) {
        return (box.flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    struct Case {
        HWND owner;
        std::u16string text, caption;
        UINT flags;
        int answer;
    } cases[] = {
        {owner, u"Вы действительно хотите удалить символ \"ж\"?", u"Внимание!",
         MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND, IDNO},
        {nullptr, u"Shift!", u"Message!", MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxW(c.owner, c.text.c_str(), c.caption.c_str(), c.flags), c.answer);
    }
    EXPECT_EQ(MessageBoxW(nullptr, u"out of memory", nullptr, MB_OK), IDOK);

    const auto& shown = MessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].owner, cases[i].owner);
        EXPECT_EQ(shown[i].text, cases[i].text);
        EXPECT_EQ(shown[i].caption, cases[i].caption);
        EXPECT_EQ(shown[i].flags, cases[i].flags);
        EXPECT_EQ(shown[i].answer, cases[i].answer);
    }
    EXPECT_EQ(shown[2].caption, u"Ошибка") << "the system's caption when none is given";
    EXPECT_EQ(platform::control::LiveWindows(), 1) << "answered boxes make no window";
    platform::control::ClearMessageBoxes();
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(MessageBoxTest, AnAnswerTheBoxDoesNotOfferStopsTheTest) {
    SetMessageBoxResponder([](const platform::control::MessageBoxRecord&) { return IDYES; });
    EXPECT_DEATH(MessageBoxW(nullptr, u"x", u"y", MB_OK), "not a button of the box");
}

TEST_F(MessageBoxTest, ARealBoxWaitsForATapAndDisablesItsOwner) {
    HWND owner = TopLevel({0, 0, 240, 320});
    HWND field = Child(owner, {0, 0, 100, 20}, 1);
    SetFocus(field);
    platform::control::PumpUntilIdle();

    struct Case {
        UINT flags;
        int tapped;
    } cases[] = {{MB_YESNO | MB_ICONEXCLAMATION, IDNO},
                 {MB_YESNO, IDYES},
                 {MB_OK | MB_ICONINFORMATION, IDOK},
                 {MB_OKCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        bool tapped = false;
        bool owner_was_enabled = true;
        bool drawn = false;
        platform::control::SetIdleHandler([&] {
            if (tapped) return false;
            HWND box = GetForegroundWindow();
            HWND button = ButtonOf(box, c.tapped);
            if (!button) return false;
            owner_was_enabled = IsWindowEnabled(owner);
            // The caption bar lies where the owner showed its white client area before.
            RECT r;
            GetWindowRect(box, &r);
            drawn = box != owner && platform::control::ScreenPixel(r.left + 5, r.top + 5) !=
                                        platform::control::ScreenPixel(5, 5);
            Tap(button);
            tapped = true;
            return true;
        });
        EXPECT_EQ(MessageBoxW(owner, u"Вы действительно хотите восстановить исходные настройки?",
                              u"Внимание!", c.flags),
                  c.tapped);
        EXPECT_FALSE(owner_was_enabled);
        EXPECT_TRUE(drawn) << "the box is on the screen while it waits";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetForegroundWindow(), owner);
        EXPECT_EQ(GetFocus(), field) << "the focus comes back";
        EXPECT_EQ(platform::control::LiveWindows(), 2) << "the box is gone";
        EXPECT_EQ(MessageBoxes().back().answer, c.tapped);
    }
}

TEST_F(MessageBoxTest, ARealBoxTakesEnterAndEscape) {
    struct Case {
        UINT flags;
        UINT key;
        int expected;
    } cases[] = {{MB_YESNO, VK_RETURN, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
                 {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
                 {MB_OK, VK_ESCAPE, IDOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        bool pressed = false;
        platform::control::SetIdleHandler([&] {
            if (pressed) return false;
            platform::control::InjectKeyDown(c.key);
            pressed = true;
            return true;
        });
        EXPECT_EQ(MessageBoxW(nullptr, u"?", u"!", c.flags), c.expected);
    }
}

TEST_F(MessageBoxTest, ABoxNobodyAnswersGivesUpWithoutAWindowLeft) {
    EXPECT_EQ(MessageBoxW(nullptr, u"no one is there", u"!", MB_YESNO), 0);
    EXPECT_EQ(platform::control::LiveWindows(), 0);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].answer, 0);
}
