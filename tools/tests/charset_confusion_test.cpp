#include <gtest/gtest.h>

#include <string>

#include "tool_fixture.h"

namespace {

std::string Line(int x0, int y0, int x1, int y1) {
    std::string s;
    for (int i = 0; i <= 20; ++i)
        s += std::to_string(x0 + (x1 - x0) * i / 20) + "," +
             std::to_string(y0 + (y1 - y0) * i / 20) + ";";
    return s;
}

// The PNG's size from its header.
std::pair<int, int> PngSize(const std::string& png) {
    auto be = [&](size_t at) {
        return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) |
               (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

TEST_F(ToolTest, ConfusionTabulatesWhatEachSymbolIsReadAs) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    ASSERT_EQ(Run({"train", glyphs, "-o", PathOf("s.txt")}), 0) << Err();
    ASSERT_EQ(Run({"confusion", PathOf("s.txt"), glyphs, "-o", PathOf("m.png")}), 0) << Err();
    const std::string text = Out();
    // Columns a, b, Ж; every drawing is read as written.
    EXPECT_NE(text.find("     a   b   Ж\n"), std::string::npos) << text;
    EXPECT_NE(text.find("a    2   .   .\n"), std::string::npos) << text;
    EXPECT_NE(text.find("b    .   1   .\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Ж    .   .   1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("drawings 4, read as written 4 (100.0 %)"), std::string::npos) << text;
    EXPECT_NE(text.find("against each other: 0\n"), std::string::npos) << text;

    const std::string png = Read("m.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    // A margin of 20 for the labels, a 16-pixel cell per column and row, one closing line.
    EXPECT_EQ(PngSize(png), std::make_pair(20 + 3 * 16 + 1, 20 + 3 * 16 + 1));
}

TEST_F(ToolTest, ConfusionListsSymbolsThatCollideAndWhatIsNotRead) {
    // x and y are the same stroke a few pixels apart; z is drawn but has no prototype.
    const std::string glyphs = Write("g.txt", "#Char x\n" + Line(10, 30, 70, 30) + "-1,-1;\n" +
                                                  "#Char y\n" + Line(10, 35, 70, 35) + "-1,-1;\n" +
                                                  "#Char z\n" + Line(10, 10, 10, 70) + "-1,-1;\n");
    const std::string trainedFrom =
        Write("t.txt", "#Char x\n" + Line(10, 30, 70, 30) + "-1,-1;\n" + "#Char y\n" +
                           Line(10, 35, 70, 35) + "-1,-1;\n");
    ASSERT_EQ(Run({"train", trainedFrom, "-o", PathOf("s.txt")}), 0) << Err();
    ASSERT_EQ(Run({"confusion", PathOf("s.txt"), glyphs, "-o", PathOf("m.png")}), 0) << Err();
    const std::string text = Out();
    EXPECT_NE(text.find("     x   y   z   -\n"), std::string::npos) << text;
    EXPECT_NE(text.find("z    .   .   .   1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("drawings 3, read as written 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("against each other: 1\n  x y "), std::string::npos) << text;
}

TEST_F(ToolTest, ConfusionRefusesMissingArgumentsAndFiles) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"confusion", glyphs, glyphs}},
        {{"confusion", glyphs, "-o", PathOf("m.png")}},
        {{"confusion", PathOf("none.txt"), glyphs, "-o", PathOf("m.png")}},
        {{"confusion", glyphs, PathOf("none.txt"), "-o", PathOf("m.png")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_FALSE(Err().empty());
    }
    EXPECT_TRUE(Read("m.png").empty()) << "nothing written after a refusal";
}

}  // namespace
