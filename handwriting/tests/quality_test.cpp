#include "quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "charset/cli.h"
#include "glyphs_output.h"
#include "quality_report.h"

namespace handwriting {
namespace {

PenStroke Line(int x0, int y0, int x1, int y1) {
    PenStroke s;
    for (int i = 0; i <= 20; ++i) s.push_back({x0 + (x1 - x0) * i / 20, y0 + (y1 - y0) * i / 20});
    return s;
}

PenStroke Circle() {
    PenStroke s;
    for (int i = 0; i <= 32; ++i)
        s.push_back({int(std::lround(50 + 20 * std::sin(i * 0.19635))),
                     int(std::lround(40 - 20 * std::cos(i * 0.19635)))});
    return s;
}

// Five small sets trained from straight strokes, and the panel run over drawings of them.
class QualityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velopis-quality-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Train("eng",
              {{u't', {stem_, bar_}}, {u't', {bar_, stem_}}, {u'o', {Circle()}}, {u'l', {stem_}}});
        Train("rus", {{u'т', {bar_, stem_}}});
        Train("nums", {{u'1', {stem_}}, {u'4', {back_, stem_}}});
        Train("punct", {{u'-', {bar_}}, {u'+', {bar_, stem_}}});
        // The tap where the runs after a tap put their first two.
        Train("hard", {{u's', {bar_}},
                       {u'b', {back_}},
                       {u'h', {up_}},
                       {u'p', {{{15, 8}, {16, 8}}}},
                       {u'p', {{{50, 40}, {51, 40}}}}});
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Train(const std::string& stem, const std::vector<Drawing>& glyphs) {
        const std::string source = (dir_ / (stem + ".glyphs")).string();
        WriteDrawings(glyphs, source);
        std::ostringstream out, err;
        ASSERT_EQ(charset_tool::RunCharsetTool(
                      {"train", source, "-o", (dir_ / ("trov_strokes_" + stem + ".txt")).string()},
                      out, err),
                  0)
            << err.str();
    }

    std::filesystem::path dir_;
    const PenStroke stem_ = Line(45, 10, 45, 70);
    const PenStroke bar_ = Line(20, 30, 70, 30);
    const PenStroke back_ = Line(70, 40, 20, 40);  // the backspace line
    const PenStroke up_ = Line(45, 70, 45, 10);    // the case gesture
};

TEST_F(QualityTest, PanelTypesWhatTheStrokesMakeAndCountsWhatGesturesTake) {
    const std::string base = (dir_ / "eng-hand-test.txt").string();
    WriteDrawings({{u't', {stem_, bar_}},            // the stem, then the bar
                   {u't', {bar_, stem_}},            // the bar first: a space, taken back
                   {u'o', {Circle()}},               //
                   {u'l', {back_}}},                 // written as a backspace
                  base);
    const PanelRecognizers recognizers = LoadPanelRecognizers(dir_.string());
    const BaseScore s = ScoreBase(recognizers, 0, base);
    EXPECT_EQ(s.drawings, 4u);
    EXPECT_EQ(s.symbols.at(u't').typed, 2u);
    EXPECT_EQ(s.symbols.at(u't').top1, 2u);
    EXPECT_EQ(s.symbols.at(u'o').typed, 1u);
    EXPECT_EQ(s.symbols.at(u'l').typed, 0u);
    EXPECT_EQ(s.gesture, 1u);  // the backspace; the bar-first t's space is replaced by the t
    EXPECT_EQ(s.typed, 3u);

    // Drawing by drawing, what the panel did to a text of one character.
    ASSERT_EQ(s.outcomes.size(), 4u);
    const PanelOutcome& barFirst = s.outcomes[1];
    EXPECT_EQ(barFirst.erased, 0u);
    EXPECT_EQ(barFirst.added, u"t");
    EXPECT_FALSE(barFirst.gesture);
    const PanelOutcome& backspace = s.outcomes[3];
    EXPECT_EQ(backspace.symbol, u'l');
    EXPECT_EQ(backspace.erased, 1u);
    EXPECT_EQ(backspace.added, u"");
    EXPECT_TRUE(backspace.gesture);
    EXPECT_TRUE(backspace.modesKept);
    EXPECT_FALSE(backspace.Typed());
}

// A mode gesture ends the character: the stroke after it begins a character of its own, in the
// changed mode.
TEST_F(QualityTest, StrokeAfterAModeGestureIsACharacterOfItsOwn) {
    const std::string base = (dir_ / "eng-hand-test.txt").string();
    WriteDrawings({{u'l', {up_, stem_}}}, base);
    const BaseScore s = ScoreBase(LoadPanelRecognizers(dir_.string()), 0, base);
    ASSERT_EQ(s.outcomes.size(), 1u);
    EXPECT_EQ(s.outcomes[0].added, u"L");  // one capital, used up
    EXPECT_TRUE(s.outcomes[0].modesKept);
    EXPECT_TRUE(s.outcomes[0].gesture);
    EXPECT_EQ(s.typed, 0u);
}

// --drawings: one JSON object a line per drawing, for tools that compare the panel's reading of
// the same drawings elsewhere.
TEST_F(QualityTest, DrawingsOptionPrintsEachDrawingsOutcome) {
    WriteDrawings({{u'o', {Circle()}}, {u'l', {back_}}},
                  (dir_ / "eng-hand-test.txt").string());
    testing::internal::CaptureStdout();
    const int status = RunQuality({"--drawings"}, dir_.string(), dir_.string());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "{\"added\":\"o\",\"base\":\"eng-hand-test\",\"erased\":0,\"gesture\":false,"
              "\"index\":0,\"modesKept\":true,\"symbol\":\"o\",\"typed\":true}\n"
              "{\"added\":\"\",\"base\":\"eng-hand-test\",\"erased\":1,\"gesture\":true,"
              "\"index\":1,\"modesKept\":true,\"symbol\":\"l\",\"typed\":false}\n");
}

// A digit begun with the backspace line: the backspace is never sent, so the character typed
// before stays, and no gesture took the drawing.
TEST_F(QualityTest, ABackspaceLineMayBeginACharacter) {
    const std::string base = (dir_ / "nums-hand-test.txt").string();
    WriteDrawings({{u'4', {back_, stem_}}, {u'1', {back_}}}, base);
    const BaseScore s = ScoreBase(LoadPanelRecognizers(dir_.string()), 2, base);
    EXPECT_EQ(s.symbols.at(u'4').typed, 1u);
    EXPECT_EQ(s.symbols.at(u'4').gesture, 0u);
    EXPECT_EQ(s.symbols.at(u'1').gesture, 1u);  // a backspace alone
}

// After the punctuation tap both strokes of a sign are read in Punct: the bar-first "+" must not
// turn into the letters' bar-first "t".
TEST_F(QualityTest, APunctSignsSecondStrokeIsReadInPunct) {
    const std::string base = (dir_ / "punct-hand-test.txt").string();
    WriteDrawings({{u'+', {bar_, stem_}}, {u'-', {bar_}}}, base);
    const BaseScore s = ScoreBase(LoadPanelRecognizers(dir_.string()), 4, base);
    EXPECT_EQ(s.symbols.at(u'+').typed, 1u);
    EXPECT_EQ(s.symbols.at(u'-').typed, 1u);
}

// Written just after the tap, the bar of "-" reads as a sign alone, and the stem of "+" joins
// its bar in Punct: the tap's ink is no part of the sign.
TEST_F(QualityTest, SignsWrittenJustAfterTheTapAreCounted) {
    const std::string base = (dir_ / "punct-hand-test.txt").string();
    WriteDrawings({{u'-', {bar_}}, {u'+', {bar_, stem_}}}, base);
    const BaseScore s = ScoreBase(LoadPanelRecognizers(dir_.string()), 4, base);
    EXPECT_EQ(s.typed, 2u);
    EXPECT_EQ(s.typedAfterTap, 2u);
    EXPECT_EQ(s.joinedAfterTap, 0u);
}

TEST_F(QualityTest, MissingStrokesFileIsNamed) {
    std::filesystem::remove(dir_ / "trov_strokes_nums.txt");
    try {
        LoadPanelRecognizers(dir_.string());
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nums"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace handwriting
