// The stroke editor opened from the edit-symbol dialog: capture with the half-second joining
// rule, the similarity test, adding and replacing glyphs, and what reaches the files.
#include "editor_fixture.h"

namespace editor_test {
namespace {

constexpr int SymbolCombo = symbol_editor_dialog::SymbolCombo,
              EditSymbol = symbol_editor_dialog::EditButton,
              CloseEditor = symbol_editor_dialog::OkButton;
constexpr int Counter = edit_symbol_dialog::Counter, AddGlyph = edit_symbol_dialog::AddButton,
              RedrawGlyph = edit_symbol_dialog::RedrawButton,
              DeleteGlyph = edit_symbol_dialog::DeleteButton, EditOk = edit_symbol_dialog::OkButton;
constexpr int StrokeOk = stroke_editor_dialog::OkButton,
              StrokeClear = stroke_editor_dialog::ClearButton,
              StrokeCancel = stroke_editor_dialog::CancelButton;

const std::u16string NumsGlyphs = u"\\Program Files\\Velopis\\trov_glyphs_nums.txt";
const std::u16string NumsStrokes = u"\\Program Files\\Velopis\\trov_strokes_nums.txt";

// Client points of the stroke editor moved into glyphs-file coordinates.
Stroke InFile(const Stroke& s) {
    Stroke out;
    for (POINT p : s) out.push_back(POINT{p.x - 69, p.y - 60});
    return out;
}

// Shapes the fixture's number set knows nothing like, each unlike the others.
const Stroke Up = Line({109, 135}, {109, 65});
const std::vector<Stroke> Unknown[] = {
    {Line({75, 65}, {120, 135}), Line({120, 135}, {165, 65})},
    {Line({75, 65}, {165, 65}), Line({165, 65}, {75, 135}), Line({75, 135}, {165, 135})},
    {Line({80, 70}, {160, 70}), Line({160, 70}, {160, 130}), Line({160, 130}, {80, 130}),
     Line({80, 130}, {80, 72})},
    {Line({75, 65}, {95, 135}), Line({95, 135}, {120, 80}), Line({120, 80}, {145, 135}),
     Line({145, 135}, {165, 65})},
};
// Drawn as one pen stroke: the strokes of a shape joined.
Stroke Joined(const std::vector<Stroke>& strokes) {
    Stroke all;
    for (const Stroke& s : strokes) all.insert(all.end(), s.begin(), s.end());
    return all;
}
// Like the fixture's "1": a down stroke.
const Stroke Down = Line({109, 65}, {109, 135});

class StrokeEditor : public EditorTest {
  protected:
    // Opens the edit-symbol dialog for a symbol of the number set.
    void EditNumber(Script& script, char16_t symbol) {
        script.Then([] { OpenCombo(Top(), settings_dialog::CharsetCombo); })
            .Then([] { ChooseFromOpenCombo(Top(), settings_dialog::CharsetCombo, u"Численный"); })
            .Then([] { TapItem(Top(), settings_dialog::EditButton); })
            .Then([] { OpenCombo(Top(), SymbolCombo); })
            .Then([symbol] { ChooseFromOpenCombo(Top(), SymbolCombo, std::u16string(1, symbol)); })
            .Then([] { TapItem(Top(), EditSymbol); });
    }
    static void CloseAll(Script& script) {
        script.Then([] { TapItem(Top(), EditOk); })
            .Then([] { TapItem(Top(), CloseEditor); })
            .Then([] { TapItem(Top(), settings_dialog::ExitButton); });
    }
    // The last record of the glyphs file, which is the symbol edited last.
    std::string LastRecord() {
        std::string text = Get(NumsGlyphs);
        size_t at = text.rfind("#Char ");
        return at == std::string::npos ? "" : text.substr(at);
    }
};

TEST_F(StrokeEditor, PauseBetweenStrokesDecidesWhetherTheyFormOneDrawing) {
    // The first stroke starts outside the frame: its points are kept, relative to (69, 60).
    const Stroke first = Line({30, 40}, {100, 70}, 6);
    const Stroke second = Line({120, 90}, {120, 130}, 5);
    struct Case {
        uint64_t pause_ms;
        std::string record;
    } cases[] = {
        {300,
         [&] {
             Stroke joined(first.begin() + 1, first.end());
             std::string text = GlyphRecord(u'-', {InFile(joined), InFile(second)});
             return text;
         }()},
        {700, GlyphRecord(u'-', {InFile(Stroke(second.begin() + 1, second.end()))})},
        {499, GlyphRecord(u'-', {InFile(Stroke(first.begin() + 1, first.end())), InFile(second)})},
        {500, GlyphRecord(u'-', {InFile(Stroke(second.begin() + 1, second.end()))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause_ms);
        Install(u"nums", NumbersGlyphs(), NumbersGlyphs());
        platform::control::AdvanceClock(1000);
        const std::string strokes = Get(NumsStrokes);
        std::string strokes_after_commit;
        DWORD need_update = 9;
        Script script;
        EditNumber(script, u'-');
        script.Then([] { TapItem(Top(), RedrawGlyph); })
            .Then([&] { Draw(first); })
            .Then([&] { platform::control::AdvanceClock(c.pause_ms); })
            .Then([&] { Draw(second); })
            .Then([] { TapItem(Top(), StrokeOk); })
            .Then([&] {
                // Replacing teaches nothing and leaves the strokes file until the editor closes.
                strokes_after_commit = Get(NumsStrokes);
                need_update = Settings().IsNeedUpdate;
            });
        CloseAll(script);
        StoreDelay(250, 0);
        RunSettings();
        EXPECT_EQ(LastRecord(), c.record);
        EXPECT_EQ(strokes_after_commit, strokes);
        EXPECT_EQ(need_update, 0u);
    }
}

TEST_F(StrokeEditor, LabelsShowTheSymbolAndTheCurrentGlyphNumber) {
    struct Case {
        char16_t symbol;
        int browse;  // taps on "Следующий" before opening the stroke editor
        int button;
        std::u16string number;
    } cases[] = {
        {u'1', 1, AddGlyph, u"2"}, {u'1', 0, RedrawGlyph, u"1"}, {u'-', 0, AddGlyph, u"1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << char(c.symbol) << " browse " << c.browse << " button " << c.button);
        std::u16string caption, symbol, number;
        Script script;
        EditNumber(script, c.symbol);
        for (int i = 0; i < c.browse; ++i)
            script.Then([] { TapItem(Top(), edit_symbol_dialog::NextButton); });
        script.Then([&] { TapItem(Top(), c.button); }).Then([&] {
            caption = Caption(Top());
            symbol = Text(Top(), stroke_editor_dialog::SymbolLabel);
            number = Text(Top(), stroke_editor_dialog::NumberLabel);
            TapItem(Top(), StrokeCancel);
        });
        CloseAll(script);
        RunSettings();
        EXPECT_EQ(caption, u"Редактор росчерка");
        EXPECT_EQ(symbol, std::u16string(1, c.symbol));
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(StrokeEditor, SimilarStrokeIsRefusedInAddModeNamingItsSymbol) {
    struct Case {
        char16_t edited;
        std::u16string counter;  // the edit view after the refusal
    } cases[] = {{u'7', u"1 из 1"}, {u'1', u"1 из 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.edited)));
        Install(u"nums", NumbersGlyphs(), NumbersGlyphs());
        for (int32_t id = 0; id < CharsetCount; ++id)
            LoadStrokesFile(*GetCharsetRecognizer(id, true), WorkingStrokesFile(id));
        platform::control::ClearMessageBoxes();
        platform::control::AdvanceClock(1000);
        const std::string strokes = Get(NumsStrokes);
        std::u16string counter;
        HWND foreground = nullptr;
        Script script;
        EditNumber(script, c.edited);
        script.Then([] { TapItem(Top(), AddGlyph); })
            .Then([&] { Draw(Down); })
            .Then([&] {
                foreground = GetForegroundWindow();
                TapItem(Top(), StrokeOk);
            })
            .Then([&] { counter = Text(Top(), Counter); });
        CloseAll(script);
        RunSettings();
        const auto* box = ExpectOneWarning(
            u"Внимание! Похожий росчерк уже назначен символу \"1\". Назначение "
            u"данного росчерка невозможно.");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->flags, UINT(MB_OK));
        EXPECT_EQ(box->owner, foreground);
        EXPECT_EQ(counter, c.counter);
    }
}

TEST_F(StrokeEditor, ReplaceModeTakesEvenAStrokeLikeAnotherSymbols) {
    Script script;
    EditNumber(script, u'7');
    std::u16string counter;
    script.Then([] { TapItem(Top(), RedrawGlyph); })
        .Then([&] { Draw(Down); })
        .Then([] { TapItem(Top(), StrokeOk); })
        .Then([&] { counter = Text(Top(), Counter); });
    CloseAll(script);
    RunSettings();
    EXPECT_TRUE(platform::control::MessageBoxes().empty());
    EXPECT_EQ(counter, u"1 из 1");
    EXPECT_EQ(LastRecord(), GlyphRecord(u'7', {InFile(Stroke(Down.begin() + 1, Down.end()))}));
}

TEST_F(StrokeEditor, AddedGlyphsTeachTheRecognizerUpToFive) {
    std::vector<std::u16string> counters;
    std::vector<bool> add_enabled;
    std::vector<std::string> strokes_files;
    std::vector<DWORD> need_update;
    StoreDelay(250, 0);
    const std::string strokes_before = Get(NumsStrokes);
    auto look = [&] {
        counters.push_back(Text(Top(), Counter));
        add_enabled.push_back(Enabled(Top(), AddGlyph));
        strokes_files.push_back(Get(NumsStrokes));
        need_update.push_back(Settings().IsNeedUpdate);
    };
    Script script;
    EditNumber(script, u'7');
    for (const auto& shape : Unknown) {
        script.Then([] { TapItem(Top(), AddGlyph); })
            .Then([&] { platform::control::AdvanceClock(1000); })
            .Then([&] { Draw(Joined(shape)); })
            .Then([] { TapItem(Top(), StrokeOk); })
            .Then(look);
    }
    WCHAR learnt = 0;
    int32_t learnt_score = -1;
    script
        .Then([&] {
            // The recognizer of this process has learnt them: the second shape matches as "7".
            CharsetRecognizer* r = GetCharsetRecognizer(Number, false);
            BeginStroke(*r);
            for (POINT p : Joined(Unknown[1])) AddPoint(*r, p.x - 69, p.y - 60);
            EndStrokeAndMatch(*r);
            learnt = BestCandidate(*r);
            learnt_score = BestScore(*r);
            TapItem(Top(), DeleteGlyph);
        })
        .Then(look);
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(learnt, u'7');
    EXPECT_LT(learnt_score, SimilarScore);
    EXPECT_TRUE(platform::control::MessageBoxes().empty());
    EXPECT_EQ(counters,
              (std::vector<std::u16string>{u"1 из 2", u"1 из 3", u"1 из 4", u"1 из 5", u"1 из 4"}));
    EXPECT_EQ(add_enabled, (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(need_update, (std::vector<DWORD>{1, 1, 1, 1, 1}));
    // Each accepted drawing is saved with the recognizer's prototypes at once.
    EXPECT_NE(strokes_files[0], strokes_before);
    for (size_t i = 1; i < 4; ++i) EXPECT_NE(strokes_files[i], strokes_files[i - 1]);
}

TEST_F(StrokeEditor, OkWithAnEmptyDrawingClosesWithoutChange) {
    const std::string strokes = Get(NumsStrokes);
    std::vector<std::u16string> counters;
    Script script;
    EditNumber(script, u'7');
    script.Then([] { TapItem(Top(), AddGlyph); })
        .Then([] { TapItem(Top(), StrokeOk); })  // nothing drawn
        .Then([&] {
            counters.push_back(Text(Top(), Counter));
            TapItem(Top(), AddGlyph);
        })
        .Then([&] { Draw(Joined(Unknown[0])); })
        .Then([] { TapItem(Top(), StrokeClear); })
        .Then([] { TapItem(Top(), StrokeOk); })  // cleared: empty again
        .Then([&] {
            counters.push_back(Text(Top(), Counter));
            TapItem(Top(), AddGlyph);
        })
        .Then([&] { Draw(Joined(Unknown[0])); })
        .Then([] { TapItem(Top(), StrokeCancel); })
        .Then([&] { counters.push_back(Text(Top(), Counter)); });
    CloseAll(script);
    StoreDelay(250, 0);
    RunSettings();
    EXPECT_TRUE(platform::control::MessageBoxes().empty());
    EXPECT_EQ(counters, (std::vector<std::u16string>{u"1 из 1", u"1 из 1", u"1 из 1"}));
}

TEST_F(StrokeEditor, AfterClearOnlyTheNewDrawingIsStored) {
    const Stroke old_drawing = Line({80, 80}, {160, 80}, 4);
    const Stroke new_drawing = Line({100, 70}, {130, 120}, 4);
    Script script;
    EditNumber(script, u'-');
    script.Then([] { TapItem(Top(), RedrawGlyph); })
        .Then([&] { Draw(old_drawing); })
        .Then([] { TapItem(Top(), StrokeClear); })
        .Then([] { platform::control::AdvanceClock(1000); })
        .Then([&] { Draw(new_drawing); })
        .Then([] { TapItem(Top(), StrokeOk); });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(LastRecord(),
              GlyphRecord(u'-', {InFile(Stroke(new_drawing.begin() + 1, new_drawing.end()))}));
}

TEST_F(StrokeEditor, AFullBufferDropsSamplesButSeparatorsAndTheEndStillFit) {
    ptrdiff_t after_long_move = 0, after_join = 0, after_second_join = 0;
    Script script;
    EditNumber(script, u'-');
    script.Then([] { TapItem(Top(), RedrawGlyph); })
        .Then([] { platform::control::AdvanceClock(1000); })
        .Then([] {
            HWND d = Top();
            POINT start{100, 100};
            ClientToScreen(d, &start);
            std::vector<POINT> samples;
            for (int i = 0; i < 4000; ++i)
                samples.push_back(POINT{(start.x + i % 50) * 4, (start.y + i % 30) * 4});
            platform::control::InjectPenDown(start);
            platform::control::InjectPenMove(start, samples);
            platform::control::InjectPenUp(start);
        })
        .Then([&] {
            after_long_move = DrawEnd - StrokeBuffer;
            TapItem(Top(), stroke_editor_dialog::SymbolCaption);  // a tap on a label is a tap on
                                                                  // the surface: it continues
        })
        .Then([&] {
            after_join = DrawEnd - StrokeBuffer;
            TapItem(Top(), stroke_editor_dialog::NumberCaption);
        })
        .Then([&] {
            after_second_join = DrawEnd - StrokeBuffer;
            EXPECT_TRUE(IsGlyphEnd(*DrawEnd));
            TapItem(Top(), StrokeOk);
        });
    CloseAll(script);
    RunSettings();
    EXPECT_EQ(after_long_move, GlyphCapacity - 3);
    EXPECT_EQ(after_join, GlyphCapacity - 1);
    EXPECT_EQ(after_second_join, GlyphCapacity - 1);  // no room for another separator: dropped
    std::string record = LastRecord();
    EXPECT_EQ(std::count(record.begin(), record.end(), ';'), GlyphCapacity);
}

}  // namespace
}  // namespace editor_test
