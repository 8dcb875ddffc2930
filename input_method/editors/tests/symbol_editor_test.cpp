// The symbol editor with its add-symbol and edit-symbol dialogs, opened from the settings
// dialog: the symbol list, adding, browsing and deleting, and the files they leave.
#include <platform/control/inspection.h>
#include <platform/control/screen.h>

#include <filesystem>

#include "editor_fixture.h"
#include "unprivileged.h"

namespace editor_test {
namespace {

// Symbol editor, add-symbol and edit-symbol controls.
constexpr int SymbolCombo = symbol_editor_dialog::SymbolCombo,
              AddSymbol = symbol_editor_dialog::AddButton,
              EditSymbol = symbol_editor_dialog::EditButton,
              DeleteSymbol = symbol_editor_dialog::DeleteButton,
              CloseEditor = symbol_editor_dialog::OkButton;
constexpr int AddField = add_symbol_dialog::SymbolField, AddOk = add_symbol_dialog::OkButton,
              AddCancel = add_symbol_dialog::CancelButton;
constexpr int SymbolLabel = edit_symbol_dialog::SymbolLabel, Counter = edit_symbol_dialog::Counter,
              Previous = edit_symbol_dialog::PreviousButton, Next = edit_symbol_dialog::NextButton,
              AddGlyph = edit_symbol_dialog::AddButton,
              RedrawGlyph = edit_symbol_dialog::RedrawButton,
              DeleteGlyph = edit_symbol_dialog::DeleteButton, EditOk = edit_symbol_dialog::OkButton;

const std::u16string NumsGlyphs = u"\\Program Files\\Velopis\\trov_glyphs_nums.txt";
const std::u16string NumsStrokes = u"\\Program Files\\Velopis\\trov_strokes_nums.txt";

// The glyph buttons' states and the counter of the edit-symbol dialog on top.
struct EditView {
    std::u16string symbol, counter;
    bool add, previous, next, redraw, erase;
    bool operator==(const EditView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const EditView& v) {
    return out << v.counter.size() << " units of counter, add " << v.add << " prev " << v.previous
               << " next " << v.next << " redraw " << v.redraw << " delete " << v.erase;
}

class SymbolEditor : public EditorTest {
  protected:
    // Steps that open the symbol editor for a set from the settings dialog.
    void OpenEditor(Script& script, const std::u16string& set) {
        script.Then([] { OpenCombo(Top(), settings_dialog::CharsetCombo); })
            .Then([set] { ChooseFromOpenCombo(Top(), settings_dialog::CharsetCombo, set); })
            .Then([] { TapItem(Top(), settings_dialog::EditButton); });
    }
    // Steps that close the symbol editor and the settings dialog.
    static void CloseAll(Script& script) {
        script.Then([] { TapItem(Top(), CloseEditor); }).Then([] {
            TapItem(Top(), settings_dialog::ExitButton);
        });
    }
    static void Choose(Script& script, const std::u16string& symbol) {
        script.Then([] { OpenCombo(Top(), SymbolCombo); }).Then([symbol] {
            ChooseFromOpenCombo(Top(), SymbolCombo, symbol);
        });
    }
    static EditView View() {
        HWND d = Top();
        return EditView{Text(d, SymbolLabel),   Text(d, Counter), Enabled(d, AddGlyph),
                        Enabled(d, Previous),   Enabled(d, Next), Enabled(d, RedrawGlyph),
                        Enabled(d, DeleteGlyph)};
    }
    // The strokes file that training the given glyphs text gives.
    std::string TrainedFrom(const std::string& glyphs) {
        Put(u"\\probe_glyphs.txt", glyphs);
        GlyphSet set;
        set.ReadGlyphsFile(u"\\probe_glyphs.txt");
        Train(set, u"\\probe_strokes.txt");
        return Get(u"\\probe_strokes.txt");
    }
};

TEST_F(SymbolEditor, ListsTheSetInUpperCaseAndClosingRetrainsAndMarksTheStrokes) {
    Install(u"nums", NumbersGlyphs() + GlyphRecord(u'ж', {Line({1, 1}, {9, 9})}), NumbersGlyphs());
    Put(NumsStrokes, "stale");
    std::vector<std::u16string> items;
    std::u16string chosen, caption;
    // The wait cursor shown while the set is read is hidden again once the editor is open.
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    HCURSOR while_open = nullptr;
    Script script;
    OpenEditor(script, u"Численный");
    script.Then([&] {
        while_open = platform::control::CurrentCursor();
        caption = Caption(Top());
        items = ComboItems(Top(), SymbolCombo);
        chosen = Text(Top(), SymbolCombo);
    });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(caption, u"Редактор символов");
    EXPECT_EQ(while_open, arrow);
    EXPECT_EQ(platform::control::CurrentCursor(), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), arrow);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"-", u"1", u"7", u"Ж"}));
    EXPECT_EQ(chosen, u"-");
    EXPECT_EQ(Settings().IsNeedUpdate, 1u);
    EXPECT_EQ(Get(NumsStrokes), TrainedFrom(Get(NumsGlyphs)));
    EXPECT_NE(Get(NumsGlyphs).find("#Char ж"), std::string::npos);
}

// A read-only working glyphs file would read as empty, and closing the editor would retrain the
// set from nothing: the editor says so and changes nothing. Run where permissions hold.
TEST_F(SymbolEditor, AReadOnlyGlyphsFileIsReportedAndLeavesTheSetAsItWas) {
    Install(u"nums", NumbersGlyphs(), NumbersGlyphs());
    const std::string glyphs = Get(NumsGlyphs), strokes = Get(NumsStrokes);
    Trov_recognizer_impl* const recognizer = GetCharsetRecognizer(2, false)->Recognizer;
    const DWORD needUpdate = Settings().IsNeedUpdate;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(Host(u"\\")))
        fs::permissions(entry.path(), fs::perms::all);
    fs::permissions(Host(u"\\"), fs::perms::all);
    fs::permissions(Host(NumsGlyphs), fs::perms::owner_read | fs::perms::others_read);
    platform::control::ClearMessageBoxes();

    // Each check of the unprivileged run is one bit of its exit status.
    const int failed = RunUnprivileged([&] {
        std::u16string after;
        Script script;
        OpenEditor(script, u"Численный");
        script.Then([&] {
            after = Caption(Top());
            TapItem(Top(), 1003);
        });
        RunSettings();
        const auto& boxes = platform::control::MessageBoxes();
        int bits = 0;
        if (boxes.size() != 1 || boxes[0].caption != u"Внимание!" ||
            boxes[0].text.find(u"только для чтения") == std::u16string::npos)
            bits |= 1;
        if (after == u"Редактор символов") bits |= 2;  // must be back in the settings dialog
        if (GetCharsetRecognizer(2, false)->Recognizer != recognizer) bits |= 4;
        if (Settings().IsNeedUpdate != needUpdate) bits |= 8;
        return bits;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Get(NumsGlyphs), glyphs);
    EXPECT_EQ(Get(NumsStrokes), strokes);
}

TEST_F(SymbolEditor, DeletingASymbolAsksThenRetrainsAtOnceAndDropsItFromTheList) {
    const std::string glyphs = Get(NumsGlyphs);
    struct Case {
        int answer;
        bool deleted;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Install(u"nums", NumbersGlyphs(), NumbersGlyphs());
        const std::string strokes = Get(NumsStrokes);
        platform::control::ClearMessageBoxes();
        answers_ = {c.answer};
        std::vector<std::u16string> items;
        std::string strokes_while_open, glyphs_while_open;
        Script script;
        OpenEditor(script, u"Численный");
        Choose(script, u"7");
        script.Then([] { TapItem(Top(), DeleteSymbol); }).Then([&] {
            items = ComboItems(Top(), SymbolCombo);
            strokes_while_open = Get(NumsStrokes);
            glyphs_while_open = Get(NumsGlyphs);
        });
        CloseAll(script);
        RunSettings();
        ASSERT_NE(ExpectOneWarning(u"Вы действительно хотите удалить символ \"7\"?"), nullptr);
        EXPECT_EQ(glyphs_while_open, glyphs);  // the glyphs file waits for the editor to close
        std::string without_seven = GlyphRecord(u'1', {Line({50, 5}, {50, 75})}) +
                                    GlyphRecord(u'1', {Line({45, 5}, {48, 75})}) +
                                    GlyphRecord(u'-', {Line({10, 40}, {90, 40})});
        if (c.deleted) {
            EXPECT_EQ(items, (std::vector<std::u16string>{u"-", u"1"}));
            EXPECT_EQ(strokes_while_open, TrainedFrom(without_seven));
            EXPECT_EQ(Get(NumsGlyphs).find("#Char 7"), std::string::npos);
        } else {
            EXPECT_EQ(items, (std::vector<std::u16string>{u"-", u"1", u"7"}));
            EXPECT_EQ(strokes_while_open, strokes);
            EXPECT_NE(Get(NumsGlyphs).find("#Char 7"), std::string::npos);
        }
    }
}

TEST_F(SymbolEditor, AddedSymbolKeepsOneCharacterAndOpensItsEmptyEditView) {
    std::u16string add_caption, field_after_first, field_after_second, field_after_third,
        edit_caption;
    EditView view{};
    std::vector<std::u16string> items;
    std::vector<platform::control::SipRequest> sip_while_open;
    Script script;
    OpenEditor(script, u"Численный");
    script.Then([] { TapItem(Top(), AddSymbol); })
        .Then([&] {
            add_caption = Caption(Top());
            sip_while_open = platform::control::SipRequests();
            platform::control::InjectChar(u'5');
        })
        .Then([&] {
            field_after_first = Text(Top(), AddField);
            platform::control::InjectChar(u'8');
        })
        .Then([&] {
            field_after_second = Text(Top(), AddField);
            // Whatever the caret position, the field keeps the first character of its text.
            platform::control::InjectKeyDown(VK_HOME);
            platform::control::InjectChar(u'9');
            platform::control::InjectKeyDown(VK_HOME);
            platform::control::InjectChar(u'5');
        })
        .Then([&] {
            field_after_third = Text(Top(), AddField);
            platform::control::ClearSipRequests();
            TapItem(Top(), AddOk);
        })
        .Then([&] {
            edit_caption = Caption(Top());
            view = View();
            TapItem(Top(), EditOk);
        })
        .Then([&] { items = ComboItems(Top(), SymbolCombo); });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(add_caption, u"Добавление символа");
    ASSERT_FALSE(sip_while_open.empty());
    EXPECT_EQ(sip_while_open.back().state, SIP_UP);
    EXPECT_EQ(field_after_first, u"5");
    EXPECT_EQ(field_after_second, u"5");
    EXPECT_EQ(field_after_third, u"5");
    EXPECT_EQ(edit_caption, u"Редактирование символа");
    EXPECT_EQ(view, (EditView{u"5", u"0 из 0", true, false, false, false, false}));
    ASSERT_FALSE(platform::control::SipRequests().empty());
    EXPECT_EQ(platform::control::SipRequests().front().state, SIP_DOWN);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"-", u"1", u"5", u"7"}));
    // A symbol that ends its edit without a glyph is not written.
    EXPECT_EQ(Get(NumsGlyphs).find("#Char 5"), std::string::npos);
}

TEST_F(SymbolEditor, AddingASymbolTheSetHoldsSaysSoAndStaysOpen) {
    std::u16string still_open, field, after_empty_ok;
    HWND focus_after = nullptr, field_window = nullptr;
    Script script;
    OpenEditor(script, u"Русский");
    script.Then([] { TapItem(Top(), AddSymbol); })
        .Then([&] { TapItem(Top(), AddOk); })  // an empty field: nothing happens
        .Then([&] {
            after_empty_ok = Caption(Top());
            platform::control::InjectChar(u'Ж');
        })
        .Then([&] { TapItem(Top(), AddOk); })
        .Then([&] {
            still_open = Caption(Top());
            field = Text(Top(), AddField);
            focus_after = GetFocus();
            field_window = GetDlgItem(Top(), AddField);
            TapItem(Top(), AddCancel);
        });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(after_empty_ok, u"Добавление символа");
    const auto* box = ExpectOneWarning(u"Внимание! Символ \"ж\" уже существует в данном наборе.");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->flags & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(still_open, u"Добавление символа");
    EXPECT_EQ(field, u"Ж");
    EXPECT_EQ(focus_after, field_window);
    EXPECT_EQ(platform::control::SipRequests().back().state, SIP_DOWN);
}

TEST_F(SymbolEditor, BrowsingAndDeletingGlyphsKeepCounterAndButtonsRight) {
    Install(u"nums", NumbersGlyphs() + GlyphRecord(u'1', {Line({40, 5}, {60, 75})}),
            NumbersGlyphs());
    std::vector<EditView> views;
    std::vector<std::string> strokes_after_delete;
    auto look = [&] { views.push_back(View()); };
    Script script;
    OpenEditor(script, u"Численный");
    Choose(script, u"1");
    script.Then([] { TapItem(Top(), EditSymbol); })
        .Then(look)
        .Then([] { TapItem(Top(), Previous); })  // from the first: the last
        .Then(look)
        .Then([] { TapItem(Top(), Next); })  // from the last: the first
        .Then(look)
        .Then([] { TapItem(Top(), Next); })
        .Then(look)
        .Then([] { TapItem(Top(), DeleteGlyph); })  // the second goes; the first is shown
        .Then([&] {
            look();
            strokes_after_delete.push_back(Get(NumsStrokes));
            TapItem(Top(), DeleteGlyph);
        })
        .Then([&] {
            look();
            TapItem(Top(), DeleteGlyph);
        })
        .Then([&] {
            look();
            TapItem(Top(), EditOk);
        });
    CloseAll(script);
    RunSettings();
    std::vector<EditView> expected{
        {u"1", u"1 из 3", true, true, true, true, true},
        {u"1", u"3 из 3", true, true, true, true, true},
        {u"1", u"1 из 3", true, true, true, true, true},
        {u"1", u"2 из 3", true, true, true, true, true},
        {u"1", u"1 из 2", true, true, true, true, true},
        {u"1", u"1 из 1", true, false, false, true, true},
        {u"1", u"0 из 0", true, false, false, false, false},
    };
    EXPECT_EQ(views, expected);
    // While "1" is under edit its glyphs are held apart: the retrained file lacks it.
    std::string others = GlyphRecord(u'7', {Line({20, 10}, {80, 10}), Line({80, 10}, {40, 75})}) +
                         GlyphRecord(u'-', {Line({10, 40}, {90, 40})});
    ASSERT_EQ(strokes_after_delete.size(), 1u);
    EXPECT_EQ(strokes_after_delete[0], TrainedFrom(others));
    EXPECT_EQ(Get(NumsGlyphs).find("#Char 1"), std::string::npos);
    EXPECT_EQ(Get(NumsStrokes), TrainedFrom(others));
}

TEST_F(SymbolEditor, AGlyphLongerThanTheBufferIsShownCutAtItsEnd) {
    Stroke long_stroke;
    for (int i = 0; i < 3500; ++i) long_stroke.push_back(POINT{i % 90, i % 70});
    Install(u"nums", NumbersGlyphs() + GlyphRecord(u'9', {long_stroke}), NumbersGlyphs());
    ptrdiff_t shown = -1;
    bool ended = false;
    std::u16string counter;
    Script script;
    OpenEditor(script, u"Численный");
    Choose(script, u"9");
    script.Then([] { TapItem(Top(), EditSymbol); }).Then([&] {
        shown = DrawEnd - StrokeBuffer;
        ended = IsGlyphEnd(*DrawEnd);
        counter = Text(Top(), Counter);
        TapItem(Top(), EditOk);
    });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(counter, u"1 из 1");
    EXPECT_EQ(shown, GlyphCapacity - 1);
    EXPECT_TRUE(ended);
}

TEST_F(SymbolEditor, OnlyTheFullSeparatorBreaksTheViewsPolyline) {
    // In client pixels: (20, 80), then an entry with x -2 but y 80, then (60, 80). Only (-2, -2)
    // parts two runs; this entry is a point that the line runs to and back from.
    Install(u"nums", NumbersGlyphs() + "#Char 9\n10,50;-2,80;50,50;-1,-1;\n", NumbersGlyphs());
    std::vector<uint32_t> pixels;
    POINT origin{0, 0};
    Script script;
    OpenEditor(script, u"Численный");
    Choose(script, u"9");
    script.Then([] { TapItem(Top(), EditSymbol); }).Then([&] {
        ClientToScreen(Top(), &origin);
        pixels = platform::control::ScreenPixels();
        TapItem(Top(), EditOk);
    });
    CloseAll(script);
    RunSettings();
    ASSERT_EQ(pixels.size(),
              size_t(platform::control::ScreenWidth * platform::control::ScreenHeight));
    auto at = [&](int x, int y) {
        return pixels[size_t(origin.y + y) * platform::control::ScreenWidth + size_t(origin.x + x)];
    };
    for (int x : {3, 40, 55}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(at(x, 80), 0x323232u);
    }
}

TEST_F(SymbolEditor, EditAndDeleteWithoutASelectedSymbolDoNothing) {
    std::u16string after;
    Script script;
    OpenEditor(script, u"Численный");
    script
        .Then([] {
            SendDlgItemMessageW(Top(), SymbolCombo, CB_SETCURSEL, WPARAM(-1), 0);
            TapItem(Top(), EditSymbol);
            TapItem(Top(), DeleteSymbol);
        })
        .Then([&] { after = Caption(Top()); });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(after, u"Редактор символов");
    EXPECT_TRUE(platform::control::MessageBoxes().empty());
}

}  // namespace
}  // namespace editor_test
