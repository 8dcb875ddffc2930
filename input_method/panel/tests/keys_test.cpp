// The panel's keys, tapped with the pen: what each one sends to the host at its pen-down and at
// its pen-up, in both views, and how the views and the case mode follow.
#include <platform/control/inspection.h>
#include <platform/control/message_boxes.h>

#include "panel_harness.h"

using namespace platform::control;

namespace {

constexpr UINT Down = 0x80, Released = 0x10040, ShiftDown = 0x20000080;

class KeysTest : public PanelTest {
  protected:
    // The writing view shows the writing area at (20, 10); the keyboard a grid line there.
    bool KeyboardShown() { return PanelPixel(20, 10) == 0x000000; }
    void OpenKeyboard() {
        Tap({230, 70});
        Sent();
        ASSERT_TRUE(KeyboardShown());
    }
};

struct KeyCase {
    const char* name;
    POINT at;
    std::vector<HostEvent> down, up;
};

TEST_F(KeysTest, EveryKeyOfTheWritingViewSendsWhatItsKindSends) {
    const KeyCase cases[] = {
        {"backspace", {220, 10}, {Vk(0x08, 4), Vk(0x08, 6)}, {Vk(0x08, 6)}},
        {"backspace, left of its cell", {201, 10}, {Vk(0x08, 4), Vk(0x08, 6)}, {Vk(0x08, 6)}},
        {"left", {212, 30}, {Vk(0x25, 4), Vk(0x25, 6)}, {Vk(0x25, 6)}},
        {"left at the shared edge", {222, 30}, {Vk(0x25, 4), Vk(0x25, 6)}, {Vk(0x25, 6)}},
        {"right", {223, 30}, {Vk(0x27, 4), Vk(0x27, 6)}, {Vk(0x27, 6)}},
        {"Enter", {212, 50}, {Chars(0x0D, Down, 13), Vk(0x0D, 6)}, {Chars(0x0D, Released, 13)}},
        {"space", {230, 50}, {Vk(0x20, 4), Vk(0x20, 6)}, {Vk(0x20, 6)}},
        {"language", {212, 70}, {}, {Chars(0x3F, Released, u'?')}},
        {"language, bottom row edge", {204, 79}, {}, {Chars(0x3F, Released, u'?')}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PenDown(c.at);
        EXPECT_EQ(Sent(), c.down);
        PenUp(c.at);
        EXPECT_EQ(Sent(), c.up);
        EXPECT_FALSE(KeyboardShown());
        EXPECT_TRUE(recorder_->wellFormed);
    }
}

TEST_F(KeysTest, EveryKeyOfTheKeyboardSendsItsCharacterAndClosesTheKeyboard) {
    struct Key {
        UINT vk;
        char16_t ch;
    };
    // Row by row, twelve cells of 20 pixels; the last cell of the last row is the view switch.
    const Key rows[4][12] = {
        {{0x7E, u'~'},
         {0x31, u'!'},
         {0x32, u'@'},
         {0x33, u'#'},
         {0x34, u'$'},
         {0x35, u'%'},
         {0x36, u'^'},
         {0x37, u'&'},
         {0x38, u'*'},
         {0x39, u'('},
         {0x30, u')'},
         {0x50, u'¶'}},
        {{0x60, u'`'},
         {0x52, u'®'},
         {0xBC, u','},
         {0xBE, u'.'},
         {0xBA, u':'},
         {0x3F, u'?'},
         {0xDE, u'"'},
         {0xDB, u'{'},
         {0xDD, u'}'},
         {0xDC, u'|'},
         {0xBD, u'_'},
         {0xBB, u'+'}},
        {{0x09, u'\t'},
         {0x43, u'©'},
         {0x4D, u'<'},
         {0x42, u'>'},
         {0x54, u';'},
         {0xBF, u'/'},
         {0x4B, u'\''},
         {0xDB, u'['},
         {0xDD, u']'},
         {0x53, u'\\'},
         {0x48, u'-'},
         {0x45, u'='}},
        {{0x54, u'…'},
         {0x4B, u'º'},
         {0x4C, u'«'},
         {0x52, u'»'},
         {0x44, u'¢'},
         {0x45, u'§'},
         {0x56, u'¡'},
         {0x57, u'¿'},
         {0x55, u'€'},
         {0x59, u'£'},
         {0x4A, u'¥'},
         {0, 0}},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 12; ++c) {
            const Key& key = rows[r][c];
            if (key.vk == 0) continue;
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            OpenKeyboard();
            const POINT at = {20 * c + 10, 20 * r + 10};
            PenDown(at);
            EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(key.vk, Down, key.ch), Vk(key.vk, 6)}));
            PenUp(at);
            EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(key.vk, Released, key.ch)}));
            EXPECT_FALSE(KeyboardShown());
        }
    }
}

TEST_F(KeysTest, CellEdgesBelongToTheKeyOnTheirLeftAndAbove) {
    const struct {
        POINT at;
        UINT vk;
        char16_t ch;
    } cases[] = {
        {{65, 50}, 0x42, u'>'},   // row 2, column 3
        {{20, 20}, 0x7E, u'~'},   // both edges of the first cell
        {{21, 21}, 0x52, u'®'},   // just inside row 1, column 1
        {{239, 40}, 0xBB, u'+'},  // the right edge of the last column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        OpenKeyboard();
        Tap(c.at);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0], Chars(c.vk, Down, c.ch));
    }
}

TEST_F(KeysTest, TheViewSwitchKeepsTheKeyboardOpenUntilAnotherKey) {
    PenDown({230, 70});
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Vk(0x04, 4), Vk(0x04, 6)}));
    EXPECT_TRUE(KeyboardShown());
    PenUp({230, 70});
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Vk(0x04, 6)}));
    EXPECT_TRUE(KeyboardShown());
    // The switch in the keyboard's corner goes back, and the keyboard closes.
    Tap({230, 70});
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Vk(0x04, 4), Vk(0x04, 6), Vk(0x04, 6)}));
    EXPECT_FALSE(KeyboardShown());
}

TEST_F(KeysTest, OneCapitalModeShiftsOneKeyAfterTheShiftBox) {
    Write(shapes::FallRight());  // the case gesture: one capital
    ASSERT_EQ(Sent(), std::vector<HostEvent>{});
    ClearMessageBoxes();
    OpenKeyboard();
    PenDown({70, 30});  // "."
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, u"Shift!");
    EXPECT_EQ(MessageBoxes()[0].caption, u"Message!");
    EXPECT_EQ(MessageBoxes()[0].owner, nullptr);
    EXPECT_EQ(MessageBoxes()[0].flags & MB_TYPEMASK, UINT(MB_OK));
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0xBE, ShiftDown, u'>'), Vk(0xBE, 6)}));
    PenUp({70, 30});
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0xBE, Released, u'.')}));
    EXPECT_EQ(MessageBoxes().size(), 1u);
    // The mode is used up: the next letter is lower case.
    Wait(1000);
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0x4C, 0, u'l')}));
}

TEST_F(KeysTest, ThePenLiftedWhileTheShiftBoxIsUpReleasesTheKeyAfterItsPress) {
    const struct {
        const char* name;
        bool keyboard;
        POINT at;
        UINT vk, shifted, plain;
    } cases[] = {
        {"Enter", false, {212, 50}, 0x0D, 13, 13},
        {"a key of the keyboard", true, {70, 30}, 0xBE, u'>', u'.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(shapes::FallRight());  // one capital
        Wait(1000);
        if (c.keyboard) OpenKeyboard();
        ClearMessageBoxes();
        // The box's modal loop: the pen is lifted off the key before OK is tapped.
        SetMessageBoxResponder([&](const MessageBoxRecord&) {
            PenUp(c.at);
            return IDOK;
        });
        PenDown(c.at);
        SetMessageBoxResponder([](const MessageBoxRecord&) { return IDOK; });
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, u"Shift!");
        EXPECT_EQ(Sent(),
                  (std::vector<HostEvent>{Chars(c.vk, ShiftDown, c.shifted), Vk(BYTE(c.vk), 6),
                                          Chars(c.vk, Released, c.plain)}));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(KeyboardShown());
        // The panel takes the next tap as usual.
        Wait(1000);
        Tap({220, 10});
        EXPECT_EQ(Sent(), (std::vector<HostEvent>{Vk(0x08, 4), Vk(0x08, 6), Vk(0x08, 6)}));
        EXPECT_EQ(MessageBoxes().size(), 1u);
        Wait(1000);
    }
}

TEST_F(KeysTest, TheLanguageKeySwitchesTheLettersSet) {
    Tap({212, 70});
    Sent();
    Wait(1000);
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0x5A, 0, u'я')}));
    Wait(1000);
    Tap({212, 70});
    Sent();
    Wait(1000);
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (std::vector<HostEvent>{Chars(0x4C, 0, u'l')}));
}

TEST_F(KeysTest, PenPositionsOutsideThePanelPressNoKey) {
    // Only a host that makes the window larger than it asked could deliver these; the pen
    // messages are sent straight to the window procedure.
    const POINT outside[] = {{230, 80}, {239, 65535}, {240, 10}, {65535, 65535}, {300, 40}};
    for (POINT p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        SendMessageW(panel_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(panel_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(panel_, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Pump();
        EXPECT_EQ(Sent(), std::vector<HostEvent>{});
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // The panel still works.
    Wait(1000);
    Tap({220, 10});
    EXPECT_EQ(Sent().size(), 3u);
}

}  // namespace
