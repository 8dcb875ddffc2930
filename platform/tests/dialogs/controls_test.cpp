// The controls through their messages and through the pen and the keys.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/commctrl.h>
#include <platform/control/input.h>
#include <platform/control/screen.h>
#include <platform/dialog.h>
#include <platform/window.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_script.h"

namespace dialog_test {
namespace {

const char kTemplate[] =
    "DIALOG 0, 0, 139, 139\n"
    "STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION\n"
    "FONT 8, \"System\"\n"
    "BEGIN\n"
    "CONTROL \"\", 20, COMBOBOX, CBS_DROPDOWN | CBS_SORT | CBS_UPPERCASE | WS_VSCROLL | WS_VISIBLE "
    "| WS_TABSTOP, 3, 3, 60, 60\n"
    "CONTROL \"\", 21, EDIT, ES_CENTER | ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | "
    "WS_TABSTOP, 70, 3, 30, 14\n"
    "CONTROL \"\", 22, EDIT, ES_LEFT | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 70, 20, 30, 14\n"
    "CONTROL \"\", 23, TRACKBAR, TBS_HORZ | WS_VISIBLE, 3, 80, 132, 12\n"
    "CONTROL \"\", 24, PROGRESS, WS_VISIBLE | WS_BORDER, 3, 95, 132, 7\n"
    "CONTROL \"Нет\", 25, BUTTON, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, 3, 110, 60, 15\n"
    "CONTROL \"Да\", 26, BUTTON, BS_PUSHBUTTON | WS_VISIBLE, 70, 110, 60, 15\n"
    "CONTROL \"\", 27, COMBOBOX, CBS_DROPDOWN | WS_VISIBLE, 70, 40, 60, 100\n"
    "END\n";

struct Seen {
    HWND dialog = nullptr;
    std::vector<std::pair<int, int>> commands;
    std::vector<std::pair<int, int>> scrolls;  // (code, position)
};
Seen* seen = nullptr;

INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            seen->dialog = dialog;
            return TRUE;
        case WM_COMMAND:
            seen->commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        case WM_HSCROLL:
            seen->scrolls.emplace_back(LOWORD(wparam), HIWORD(wparam));
            return TRUE;
    }
    return FALSE;
}

std::u16string Text(HWND dialog, int id) {
    WCHAR text[64] = {};
    GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

std::u16string ItemText(HWND dialog, int id, int index) {
    WCHAR text[64] = {};
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

class Controls : public RecordingFixture<Seen, seen> {
  protected:
    // Runs the dialog; each step runs with the dialog open; the dialog closes after the last.
    void Run(std::vector<std::function<void(HWND)>> steps) {
        Script script;
        for (auto& step : steps) script.Then([this, step] { step(seen_.dialog); });
        script.Then([this] { EndDialog(seen_.dialog, 0); });
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(kTemplate),
                                          nullptr, Proc, 0),
                  0);
    }
    int Count(int id, int code) const {
        int n = 0;
        for (auto c : seen_.commands) n += c.first == id && c.second == code;
        return n;
    }
};

TEST_F(Controls, ComboBoxSortsAndShowsItsItemsInUpperCase) {
    Run({[](HWND d) {
        for (const char16_t* s : {u"русский", u"английский", u"символьный", u"численный", u"b"})
            SendDlgItemMessageW(d, 20, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETCOUNT, 0, 0), 5);
        const char16_t* expected[] = {u"B", u"АНГЛИЙСКИЙ", u"РУССКИЙ", u"СИМВОЛЬНЫЙ", u"ЧИСЛЕННЫЙ"};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ItemText(d, 20, i), expected[i]);
            EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETLBTEXTLEN, i, 0),
                      LRESULT(std::u16string(expected[i]).size()));
        }
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_SETCURSEL, 2, 0), 2);
        EXPECT_EQ(Text(d, 20), u"РУССКИЙ");
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_SETCURSEL, 9, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETLBTEXT, 9, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_FINDSTRINGEXACT, -1,
                                      reinterpret_cast<LPARAM>(u"символьный")),
                  3);
        SendDlgItemMessageW(d, 20, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(Text(d, 20), u"");
    }});
}

TEST_F(Controls, ComboBoxWithoutStylesKeepsOrderAndCase) {
    Run({[](HWND d) {
        for (const char16_t* s : {u"б", u"а"})
            SendDlgItemMessageW(d, 27, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        EXPECT_EQ(ItemText(d, 27, 0), u"б");
        EXPECT_EQ(ItemText(d, 27, 1), u"а");
    }});
}

TEST_F(Controls, ComboBoxListIsOpenedAndChosenFromWithThePen) {
    POINT item_two{};
    Run({[](HWND d) {
             for (const char16_t* s : {u"a", u"b", u"c"})
                 SendDlgItemMessageW(d, 20, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
             SendDlgItemMessageW(d, 20, CB_SETCURSEL, 0, 0);
             TapItem(d, 20);
         },
         [&](HWND d) {
             EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETDROPPEDSTATE, 0, 0), TRUE);
             // The list lies below the box: one line per item; the third line is "C".
             RECT box{};
             GetWindowRect(GetDlgItem(d, 20), &box);
             int item_height = box.bottom - box.top - 6;
             item_two = POINT{box.left + 10, box.bottom + 1 + 2 * item_height + item_height / 2};
             Tap(item_two);
         },
         [](HWND d) {
             EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETDROPPEDSTATE, 0, 0), FALSE);
             EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETCURSEL, 0, 0), 2);
             EXPECT_EQ(Text(d, 20), u"C");
             TapItem(d, 20);
         },
         [](HWND d) {
             // A tap outside the open list closes it and changes nothing.
             Tap(Centre(GetDlgItem(d, 26)));
         },
         [&](HWND d) {
             EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETDROPPEDSTATE, 0, 0), FALSE);
             EXPECT_EQ(SendDlgItemMessageW(d, 20, CB_GETCURSEL, 0, 0), 2);
         }});
    EXPECT_EQ(Count(20, CBN_SELCHANGE), 1);
    EXPECT_EQ(Count(20, CBN_DROPDOWN), 2);
    EXPECT_EQ(Count(20, CBN_CLOSEUP), 2);
    EXPECT_EQ(Count(26, BN_CLICKED), 0);  // the closing tap belonged to the list
}

TEST_F(Controls, ComboBoxListPagesThroughManyItems) {
    Run({[](HWND d) {
             for (char16_t c = u'a'; c <= u'z'; ++c) {
                 char16_t s[2] = {c, 0};
                 SendDlgItemMessageW(d, 20, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
             }
             TapItem(d, 20);
         },
         [](HWND d) {
             // The scroll column's lower half pages down; then the first line is no longer "A".
             HWND list = nullptr;
             for (HWND w = GetWindow(d, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
                 if (GetWindow(w, GW_OWNER) == d) list = w;
             ASSERT_NE(list, nullptr);
             RECT r{};
             GetWindowRect(list, &r);
             Tap(POINT{r.right - 4, r.bottom - 4});
         },
         [](HWND d) {
             RECT box{};
             GetWindowRect(GetDlgItem(d, 20), &box);
             int item_height = box.bottom - box.top - 6;
             Tap(POINT{box.left + 10, box.bottom + 1 + item_height / 2});
         },
         [](HWND d) {
             LRESULT chosen = SendDlgItemMessageW(d, 20, CB_GETCURSEL, 0, 0);
             EXPECT_GT(chosen, 0);
             EXPECT_EQ(Text(d, 20), std::u16string(1, char16_t(u'A' + chosen)));
         }});
}

TEST_F(Controls, EditTakesTypedCharactersInUpperCase) {
    Run({[](HWND d) { SetFocus(GetDlgItem(d, 21)); },
         [](HWND) {
             for (char16_t c : std::u16string(u"жa1")) platform::control::InjectChar(c);
         },
         [](HWND d) {
             EXPECT_EQ(Text(d, 21), u"ЖA1");
             platform::control::InjectChar(8);  // backspace deletes before the caret
         },
         [](HWND d) {
             EXPECT_EQ(Text(d, 21), u"ЖA");
             platform::control::InjectKeyDown(VK_HOME);
             platform::control::InjectChar(u'б');
         },
         [](HWND d) { EXPECT_EQ(Text(d, 21), u"БЖA"); }});
    EXPECT_EQ(Count(21, EN_SETFOCUS), 1);
    EXPECT_EQ(Count(21, EN_CHANGE), 5);
}

TEST_F(Controls, EditWithoutAutoScrollTakesOnlyWhatFits) {
    Run({[](HWND d) {
             SetFocus(GetDlgItem(d, 22));
             for (int i = 0; i < 40; ++i) platform::control::InjectChar(u'W');
         },
         [](HWND d) {
             std::u16string text = Text(d, 22);
             EXPECT_GT(text.size(), 0u);
             EXPECT_LT(text.size(), 40u);
             SetFocus(GetDlgItem(d, 21));
             for (int i = 0; i < 40; ++i) platform::control::InjectChar(u'w');
         },
         [](HWND d) {
             EXPECT_EQ(Text(d, 21), std::u16string(40, u'W'));
             // The text runs past both ends of the box; its ink stays inside the two-pixel
             // margins within the border.
             HWND edit = GetDlgItem(d, 21);
             UpdateWindow(edit);
             RECT box{};
             GetWindowRect(edit, &box);
             const uint32_t background = platform::control::ScreenPixel(box.left + 1, box.top + 1);
             for (LONG y = box.top + 1; y < box.bottom - 1; ++y) {
                 for (LONG x : {box.left + 1, box.left + 2, box.right - 3, box.right - 2}) {
                     SCOPED_TRACE(testing::Message() << x << "," << y);
                     EXPECT_EQ(platform::control::ScreenPixel(x, y), background);
                 }
             }
         }});
}

TEST_F(Controls, EditTextSetAndReadBack) {
    Run({[](HWND d) {
        SetDlgItemTextW(d, 21, u"abc");
        EXPECT_EQ(Text(d, 21), u"ABC");  // the upper-case style applies to set text too
        EXPECT_EQ(SendDlgItemMessageW(d, 21, WM_GETTEXTLENGTH, 0, 0), 3);
        WCHAR small[2] = {u'x', u'x'};
        EXPECT_EQ(GetDlgItemTextW(d, 21, small, 2), 1u);
        EXPECT_EQ(small[0], u'A');
        EXPECT_EQ(small[1], 0);
    }});
    EXPECT_EQ(Count(21, EN_CHANGE), 1);
}

TEST_F(Controls, TrackbarRangePositionAndPen) {
    Run({[](HWND d) {
             struct Case {
                 LPARAM set;
                 LRESULT get;
             } cases[] = {{37, 37}, {-5, 0}, {150, 100}, {100, 100}, {0, 0}, {1073741822, 100}};
             SendDlgItemMessageW(d, 23, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
             for (const Case& c : cases) {
                 SCOPED_TRACE(c.set);
                 SendDlgItemMessageW(d, 23, TBM_SETPOS, TRUE, c.set);
                 EXPECT_EQ(SendDlgItemMessageW(d, 23, TBM_GETPOS, 0, 0), c.get);
             }
             EXPECT_EQ(SendDlgItemMessageW(d, 23, TBM_GETRANGEMAX, 0, 0), 100);
             // Dragged from the middle past the right end, then to the left end.
             RECT r{};
             GetWindowRect(GetDlgItem(d, 23), &r);
             int y = (r.top + r.bottom) / 2;
             platform::control::InjectPenDown(POINT{(r.left + r.right) / 2, y});
             platform::control::InjectPenMove(POINT{r.right + 30, y});
         },
         [](HWND d) {
             EXPECT_EQ(SendDlgItemMessageW(d, 23, TBM_GETPOS, 0, 0), 100);
             RECT r{};
             GetWindowRect(GetDlgItem(d, 23), &r);
             int y = (r.top + r.bottom) / 2;
             platform::control::InjectPenMove(POINT{r.left - 30, y});
             platform::control::InjectPenUp(POINT{r.left - 30, y});
         },
         [](HWND d) { EXPECT_EQ(SendDlgItemMessageW(d, 23, TBM_GETPOS, 0, 0), 0); }});
    ASSERT_GE(seen_.scrolls.size(), 3u);
    EXPECT_EQ(seen_.scrolls.back(), std::make_pair(int(TB_ENDTRACK), 0));
}

TEST_F(Controls, ProgressBarStepsAndWrapsPastItsEnd) {
    Run({[](HWND d) {
        EXPECT_EQ(SendDlgItemMessageW(d, 24, PBM_SETSTEP, 1, 0), 10);  // the default step
        std::vector<LRESULT> positions;
        for (int i = 0; i < 102; ++i) {
            SendDlgItemMessageW(d, 24, PBM_STEPIT, 0, 0);
            positions.push_back(SendDlgItemMessageW(d, 24, PBM_GETPOS, 0, 0));
        }
        EXPECT_EQ(positions[0], 1);
        EXPECT_EQ(positions[99], 100);  // full after 100 steps
        EXPECT_EQ(positions[100], 1);   // and again from the beginning
        EXPECT_EQ(positions[101], 2);
        SendDlgItemMessageW(d, 24, PBM_SETSTEP, 30, 0);
        SendDlgItemMessageW(d, 24, PBM_SETPOS, 90, 0);
        EXPECT_EQ(SendDlgItemMessageW(d, 24, PBM_STEPIT, 0, 0), 90);  // returns the old position
        EXPECT_EQ(SendDlgItemMessageW(d, 24, PBM_GETPOS, 0, 0), 20);
    }});
}

TEST_F(Controls, ButtonsClickOnlyWhenEnabledAndReleasedInside) {
    Run({[](HWND d) { TapItem(d, 25); },  // disabled: the tap goes to the dialog
         [](HWND d) {
             RECT r{};
             GetWindowRect(GetDlgItem(d, 26), &r);
             platform::control::InjectPenDown(Centre(GetDlgItem(d, 26)));
             platform::control::InjectPenMove(POINT{r.right + 20, r.bottom + 20});
             platform::control::InjectPenUp(POINT{r.right + 20, r.bottom + 20});
         },
         [](HWND d) { TapItem(d, 26); },
         [](HWND d) {
             EnableWindow(GetDlgItem(d, 25), TRUE);
             TapItem(d, 25);
         }});
    EXPECT_EQ(Count(25, BN_CLICKED), 1);
    EXPECT_EQ(Count(26, BN_CLICKED), 1);
}

}  // namespace
}  // namespace dialog_test
