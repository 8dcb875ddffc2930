// The settings dialog: the slider and the delay it stores, the set list, restoring a set.
#include <platform/control/inspection.h>
#include "editor_fixture.h"

namespace editor_test {
namespace {

using namespace settings_dialog;
constexpr int Slider = DelaySlider;

class SettingsDialog : public EditorTest {};

TEST_F(SettingsDialog, OpensWithTheSortedSetsTheFirstChosenAndTheStoredDelay) {
    struct Case {
        DWORD stored;
        LRESULT position;
        DWORD closed;  // what closing without touching the slider stores
    } cases[] = {
        {250, 37, 248}, {100, 0, 100},   {500, 100, 500}, {101, 0, 100}, {103, 0, 100},
        {104, 1, 104},  {700, 100, 500}, {99, 0, 100},    {0, 0, 100},   {0xFFFFFFFF, 100, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreDelay(c.stored);
        LRESULT position = -1;
        std::vector<std::u16string> items;
        std::u16string chosen, caption;
        Script script;
        script.Then([&] {
            HWND d = Top();
            caption = Caption(d);
            position = SendDlgItemMessageW(d, Slider, TBM_GETPOS, 0, 0);
            items = ComboItems(d, CharsetCombo);
            chosen = Text(d, CharsetCombo);
            TapItem(d, ExitButton);
        });
        EXPECT_EQ(RunSettings(), 0);
        EXPECT_EQ(caption, u"Главное окно настроек");
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(items, (std::vector<std::u16string>{u"Английский", u"Русский", u"Символьный",
                                                      u"Численный"}));
        EXPECT_EQ(chosen, u"Английский");
        EXPECT_EQ(Settings().Delay, c.closed);
    }
}

TEST_F(SettingsDialog, SliderDraggedToItsEndsStoresTheLimits) {
    struct Case {
        const char* how;
        int dx;  // where the pen leaves the slider, from its centre
        DWORD stored;
    } cases[] = {{"left end", -200, 100}, {"right end", 200, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        StoreDelay(250);
        Script script;
        script
            .Then([&] {
                POINT p = Centre(GetDlgItem(Top(), Slider));
                platform::control::InjectPenDown(p);
                platform::control::InjectPenMove(POINT{p.x + c.dx, p.y});
                platform::control::InjectPenUp(POINT{p.x + c.dx, p.y});
            })
            .Then([&] {
                // Moving the slider stores nothing until the dialog closes.
                EXPECT_EQ(Settings().Delay, 250u);
                TapItem(Top(), ExitButton);
            });
        RunSettings();
        EXPECT_EQ(Settings().Delay, c.stored);
    }
}

TEST_F(SettingsDialog, TitleBarOkStoresTheDelayAsExitDoes) {
    StoreDelay(400);
    Script script;
    script.Then([&] {
        HWND d = Top();
        SendDlgItemMessageW(d, Slider, TBM_SETPOS, TRUE, 10);
        RECT window{};
        GetWindowRect(d, &window);
        Tap(POINT{window.right - 12, window.top + 10});
    });
    EXPECT_EQ(RunSettings(), 0);
    EXPECT_EQ(Settings().Delay, 140u);
}

TEST_F(SettingsDialog, WithoutTheSettingsKeyTheDefaultShowsAndNothingIsStored) {
    platform::control::ClearRegistry();
    LRESULT position = -1;
    Script script;
    script.Then([&] {
        position = SendDlgItemMessageW(Top(), Slider, TBM_GETPOS, 0, 0);
        TapItem(Top(), ExitButton);
    });
    RunSettings();
    EXPECT_EQ(position, 37);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, SettingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(SettingsDialog, RestoreReplacesOnlyTheChosenSetAfterYes) {
    const auto before = Files();
    struct Case {
        int answer;
        bool restored;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        platform::control::ClearMessageBoxes();
        StoreDelay(250, 0);
        answers_ = {c.answer};
        Script script;
        script.Then([&] { OpenCombo(Top(), CharsetCombo); })
            .Then([&] { ChooseFromOpenCombo(Top(), CharsetCombo, u"Численный"); })
            .Then([&] {
                EXPECT_EQ(Text(Top(), CharsetCombo), u"Численный");
                TapItem(Top(), RestoreButton);
            })
            .Then([&] { TapItem(Top(), ExitButton); });
        RunSettings();
        ASSERT_NE(ExpectOneWarning(u"Вы действительно хотите восстановить исходные настройки для "
                                   u"текущего набора символов?"),
                  nullptr);
        auto after = Files();
        for (auto& [name, bytes] : after) {
            SCOPED_TRACE(name);
            bool nums = name == "trov_glyphs_nums.txt" || name == "trov_strokes_nums.txt";
            if (nums && c.restored) {
                EXPECT_EQ(bytes, after["__" + name]);
                EXPECT_NE(bytes, before.at(name));
            } else {
                EXPECT_EQ(bytes, before.at(name));
            }
        }
        EXPECT_EQ(Settings().IsNeedUpdate, c.restored ? 1u : 0u);
    }
}

TEST_F(SettingsDialog, EachOpeningStartsWithTheFirstSet) {
    std::vector<std::u16string> shown;
    for (int opening = 0; opening < 2; ++opening) {
        Script script;
        script
            .Then([&] {
                shown.push_back(Text(Top(), CharsetCombo));
                OpenCombo(Top(), CharsetCombo);
            })
            .Then([&] { ChooseFromOpenCombo(Top(), CharsetCombo, u"Символьный"); })
            .Then([&] {
                shown.push_back(Text(Top(), CharsetCombo));
                TapItem(Top(), ExitButton);
            });
        RunSettings();
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Английский", u"Символьный", u"Английский",
                                                  u"Символьный"}));
}

TEST_F(SettingsDialog,
       EditOpensTheSymbolEditorOnTheChosenSetAndTypedTextThatNamesNoSetDoesNothing) {
    std::u16string editor_caption, set_name;
    int opened = 0;
    Script script;
    script
        .Then([&] {
            // Typed over the selection: no set has this name, so neither button acts.
            HWND d = Top();
            SetFocus(GetDlgItem(d, CharsetCombo));
            platform::control::InjectChar(u'x');
        })
        .Then([&] {
            TapItem(Top(), EditButton);
            TapItem(Top(), RestoreButton);
        })
        .Then([&] {
            EXPECT_EQ(Caption(Top()), u"Главное окно настроек");
            EXPECT_TRUE(platform::control::MessageBoxes().empty());
            OpenCombo(Top(), CharsetCombo);
        })
        .Then([&] { ChooseFromOpenCombo(Top(), CharsetCombo, u"Русский"); })
        .Then([&] { TapItem(Top(), EditButton); })
        .Then([&] {
            editor_caption = Caption(Top());
            set_name = Text(Top(), symbol_editor_dialog::SetName);
            ++opened;
            TapItem(Top(), symbol_editor_dialog::OkButton);
        })
        .Then([&] { TapItem(Top(), ExitButton); });
    EXPECT_EQ(RunSettings(), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(editor_caption, u"Редактор символов");
    EXPECT_EQ(set_name, u"Русский");
    EXPECT_EQ(CurrentEditCharset, 0);  // the row of "Русский" in the set table
}

}  // namespace
}  // namespace editor_test
