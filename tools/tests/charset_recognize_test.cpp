#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "charset/host_files.h"
#include "recognition/drawing_recognition.h"
#include "tool_fixture.h"

namespace {

TEST_F(ToolTest, DrawingsRecognizeAsTheirOwnPrototypes) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    ASSERT_EQ(Run({"train", glyphs, "-o", PathOf("s.txt")}), 0) << Err();
    EXPECT_NE(Out().find("trained 4 prototypes of 3 symbols"), std::string::npos) << Out();

    ASSERT_EQ(Run({"recognize", PathOf("s.txt"), glyphs}), 0) << Err();
    const std::string text = Out();
    // Identical strokes score 1200; each drawing is its own prototype.
    EXPECT_NE(text.find("#1 'a': best 'a' 1200"), std::string::npos) << text;
    EXPECT_NE(text.find("#2 'b': best 'b' 1200"), std::string::npos) << text;
    EXPECT_NE(text.find("#4 'Ж': best 'Ж' 1200"), std::string::npos) << text;
    EXPECT_NE(
        text.find("drawings: 4\ncorrect first candidates: 4\naccuracy: 100.0%\nno candidate: 0\n"),
        std::string::npos)
        << text;

    ASSERT_EQ(Run({"recognize", PathOf("s.txt"), glyphs, "--json"}), 0) << Err();
    const auto doc = nlohmann::json::parse(Out());
    ASSERT_EQ(doc["drawings"].size(), 4u);
    const auto& first = doc["drawings"][0];
    EXPECT_EQ(first["symbol"], "a");
    EXPECT_EQ(first["best"]["symbol"], "a");
    EXPECT_EQ(first["best"]["score"], 1200);
    EXPECT_TRUE(first["correct"].get<bool>());
    // The next candidates are the engine's second to fifth.
    GlyphSet set;
    set.ReadGlyphsFile(charset_tool::LayerPath(glyphs).c_str());
    const auto recognizer =
        recognition::LoadRecognizer(charset_tool::ReadHostFile(PathOf("s.txt")));
    const auto report = recognition::RecognizeDrawings(recognizer.get(), set);
    ASSERT_EQ(report.drawings.size(), 4u);
    for (size_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        const auto& candidates = report.drawings[d].candidates;
        const auto& next = doc["drawings"][d]["next"];
        ASSERT_EQ(next.size(), std::min<size_t>(4, candidates.size() - 1));
        for (size_t i = 0; i < next.size(); ++i)
            EXPECT_EQ(next[i]["score"], candidates[i + 1].score);
    }
    EXPECT_EQ(doc["totals"]["drawings"], 4);
    EXPECT_EQ(doc["totals"]["correct"], 4);
    EXPECT_DOUBLE_EQ(doc["totals"]["accuracy"].get<double>(), 1.0);
    EXPECT_EQ(doc["totals"]["no_candidate"], 0);
}

TEST_F(ToolTest, AnEmptyStrokesFileGivesNoCandidates) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    const std::string strokes = Write("s.txt", "");
    ASSERT_EQ(Run({"recognize", strokes, glyphs, "--json"}), 0) << Err();
    const auto doc = nlohmann::json::parse(Out());
    EXPECT_TRUE(doc["drawings"][0]["best"].is_null());
    EXPECT_EQ(doc["totals"]["correct"], 0);
    EXPECT_EQ(doc["totals"]["no_candidate"], 4);
    EXPECT_DOUBLE_EQ(doc["totals"]["accuracy"].get<double>(), 0.0);

    ASSERT_EQ(Run({"recognize", strokes, glyphs}), 0);
    EXPECT_NE(Out().find("#1 'a': no candidate"), std::string::npos) << Out();
}

}  // namespace
