#include "hand_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace handwriting {
namespace {

constexpr const char* Header = "zone letters\nsymbols ab\n";

TEST(HandFile, ReadsHandsInOrder) {
    const ShapeSet set = ParseHandFile(
        "# a comment\nzone digits\nslant 12\nbody 60\nsymbols ab\n\n"
        "glyph a one   # trailing comment\n"
        "stroke M 0 0 L 10 0\n"
        "glyph a two 3\n"
        "  stroke A 10 10 5 5 0 360\n"
        "  stroke dot 3 4\n"
        "glyph b curve\n"
        "stroke M 0 0 Q 5 10 10 0 C 12 -5 14 -5 16 0\r\n",
        "t.txt");
    EXPECT_EQ(set.zone, Zone::Digits);
    EXPECT_EQ(set.slant, 12);
    EXPECT_EQ(set.bodyTop, 60);
    EXPECT_EQ(set.symbols, u"ab");
    ASSERT_EQ(set.shapes.size(), 3u);
    EXPECT_EQ(set.shapes[0].name, "one");
    EXPECT_EQ(set.shapes[0].weight, 1);
    EXPECT_EQ(set.shapes[1].weight, 3);
    ASSERT_EQ(set.shapes[0].strokes.size(), 1u);
    const Stroke& line = set.shapes[0].strokes[0];
    EXPECT_EQ(line.front().x, 0);
    EXPECT_EQ(line.back().x, 10);
    EXPECT_GE(line.size(), 10u);  // sampled about one unit apart
    ASSERT_EQ(set.shapes[1].strokes.size(), 2u);
    EXPECT_NEAR(set.shapes[1].strokes[0].front().x, 15, 1e-9);  // the arc starts at 0 degrees
    EXPECT_NEAR(set.shapes[1].strokes[0].back().x, 15, 1e-9);
    ASSERT_EQ(set.shapes[1].strokes[1].size(), 1u);
    EXPECT_EQ(set.shapes[1].strokes[1][0].y, 4);
    EXPECT_EQ(set.shapes[2].strokes[0].back().x, 16);
}

TEST(HandFile, ArcDirectionFollowsItsAngles) {
    const ShapeSet set = ParseHandFile(
        "zone letters\nsymbols a\nglyph a up\nstroke A 0 0 10 10 0 90\n"
        "glyph a down\nstroke A 0 0 10 10 0 -90\n",
        "t.txt");
    EXPECT_GT(set.shapes[0].strokes[0][1].y, 0);  // anticlockwise, y up
    EXPECT_LT(set.shapes[1].strokes[0][1].y, 0);
}

TEST(HandFile, RefusesBadLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"zone letters\nsymbols ab\nfrobnicate 3\n", "t.txt:3: unknown statement 'frobnicate'"},
        {"zone paper\n", "t.txt:1: zone 'paper' is neither letters nor digits"},
        {"zone letters\nzone digits\n", "t.txt:2: 'zone' given twice"},
        {"zone letters slanted\n", "t.txt:1: 'zone' takes one value"},
        {"zone letters\nslant 60\n", "t.txt:2: slant 60 is beyond 45 degrees"},
        {"zone letters\nslant steep\n", "t.txt:2: 'steep' is not a number"},
        {"zone letters\nbody 0\n", "t.txt:2: body 0 is not in 1..100"},
        {"zone letters\nsymbols aba\n", "t.txt:2: symbol 'a' listed twice"},
        {"zone letters\nsymbols a\xff\n", "t.txt:2: symbols are not UTF-8 text"},
        {"glyph a x\n", "t.txt:1: 'glyph' before the 'zone' and 'symbols' lines"},
        {"zone letters\nsymbols ab\nstroke M 0 0 L 1 1\n", "t.txt:3: 'stroke' before any 'glyph'"},
        {"zone letters\nsymbols ab\nglyph a\n",
         "t.txt:3: 'glyph' takes a symbol, the name of the hand and an optional weight"},
        {"zone letters\nsymbols ab\nglyph a x 1 2\n",
         "t.txt:3: 'glyph' takes a symbol, the name of the hand and an optional weight"},
        {"zone letters\nsymbols ab\nglyph a x 0\n",
         "t.txt:3: weight 0 is not a whole number from 1 to 10"},
        {"zone letters\nsymbols ab\nglyph a x 1.5\n",
         "t.txt:3: weight 1.5 is not a whole number from 1 to 10"},
        {"zone letters\nsymbols ab\nglyph ab x\n", "t.txt:3: symbol 'ab' is not one character"},
        {"zone letters\nsymbols ab\nglyph c x\n",
         "t.txt:3: symbol 'c' is not among the file's symbols"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1 1\nglyph a x\n",
         "t.txt:5: symbol 'a' has two hands named 'x'"},
        {"zone letters\nsymbols ab\nglyph a x\nglyph b y\nstroke M 0 0 L 1 1\n",
         "t.txt:3: glyph 'x' has no stroke"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1 1\nslant 3\n",
         "t.txt:5: 'slant' after the first glyph"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1 1\nstroke M 0 0 L 1 1\n"
         "stroke M 0 0 L 1 1\n",
         "t.txt:6: glyph 'x' has more than two strokes"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke\n", "t.txt:4: 'stroke' without a path"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke L 1 1\n",
         "t.txt:4: a stroke begins with 'M', 'A' or 'dot'"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1\n", "t.txt:4: 'L' needs 2 numbers"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 C 1 1 2 2 L 3 3\n",
         "t.txt:4: 'C' needs 6 numbers"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1 1x\n",
         "t.txt:4: '1x' is not a number"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 Z 1 1\n",
         "t.txt:4: unknown path command 'Z'"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 900 1\n",
         "t.txt:4: coordinate 900 lies outside -300..300"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1 1 M 2 2 L 3 3\n",
         "t.txt:4: 'M' in the middle of a stroke: begin a new stroke"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke A 0 0 0 5 0 90\n",
         "t.txt:4: an arc's radii must be positive"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke A 0 0 5 5 0 1000\n",
         "t.txt:4: an arc turns at most twice round"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke dot 1 1 L 2 2\n",
         "t.txt:4: 'dot' stands alone in its stroke"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0\n",
         "t.txt:4: a stroke that is not a dot must move"},
        {"zone letters\nsymbols ab\nglyph a x\nstroke M 0 0 L 1 1\n",
         "t.txt:2: symbol 'b' has no glyph"},
        {"symbols ab\n", "t.txt:1: no 'zone' line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseHandFile(c.text, "t.txt");
            ADD_FAILURE() << "accepted";
        } catch (const HandFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(HandFile, MissingFileIsNamed) {
    try {
        ReadHandFile("/nonexistent/hands.txt");
        ADD_FAILURE() << "read";
    } catch (const HandFileError& e) {
        EXPECT_EQ(std::string(e.what()), "/nonexistent/hands.txt:0: cannot be read");
    }
}

// The shipped hand files parse and give every symbol several hands, so that a test base never
// rests on one way of writing a symbol.
TEST(HandFile, ShippedFilesGiveEverySymbolSeveralHands) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELOPIS_HANDS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        ++files;
        const ShapeSet set = ReadHandFile(entry.path().string());
        for (char16_t symbol : set.symbols) {
            size_t hands = 0;
            for (const Shape& s : set.shapes) hands += s.symbol == symbol;
            EXPECT_GE(hands, 3u) << "symbol U+" << std::hex << int(symbol);
        }
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace handwriting
