#include "alphabet/alphabet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace sets {
namespace {

const char* Header = "set Test\nsymbols abc\n";

TEST(Alphabet, ReadsWaysStrokesAndNotes) {
    Alphabet a = ParseAlphabet(std::string(Header) +
                                   "a  m 0 0  l 1 1   # a line\n"
                                   "\n"
                                   "b  m .5 .5 / m .2 .2 l .2 .8\n"
                                   "c  m .9 .5  a .5 .5 .4 .4 0 -180\n",
                               "dir/test.txt");
    EXPECT_EQ(a.name, "Test");
    EXPECT_EQ(a.stem, "test");
    EXPECT_EQ(a.symbols, u"abc");
    EXPECT_EQ(a.slantDegrees, 0) << "upright without a 'slant' statement";
    EXPECT_FALSE(a.fixedProportion);
    EXPECT_TRUE(
        ParseAlphabet("proportion fixed\n" + std::string(Header) + "a m 0 0\nb m 0 0\nc m 0 0\n",
                      "t.txt")
            .fixedProportion);
    EXPECT_EQ(
        ParseAlphabet("slant 17.5\n" + std::string(Header) + "a m 0 0\nb m 0 0\nc m 0 0\n", "t.txt")
            .slantDegrees,
        17.5);
    ASSERT_EQ(a.ways.size(), 3u);
    EXPECT_EQ(a.ways[0].note, "a line");
    EXPECT_EQ(a.ways[0].line, 3);
    EXPECT_EQ(a.ways[1].line, 5);
    ASSERT_EQ(a.ways[1].strokes.size(), 2u);
    EXPECT_EQ(a.ways[1].strokes[0].size(), 1u) << "a stroke of 'm' alone is a tap";
    // Curves are sampled finely: no gap of more than a hundredth of the box.
    for (const Way& w : a.ways) {
        for (const Polyline& s : w.strokes) {
            for (size_t i = 1; i < s.size(); ++i)
                EXPECT_LE(std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y), 0.0101);
        }
    }
    const Polyline& line = a.ways[0].strokes[0];
    EXPECT_DOUBLE_EQ(line.back().x, 1);
    EXPECT_DOUBLE_EQ(line.back().y, 1);
}

TEST(Alphabet, ArcAnglesTurnClockwiseOnTheScreenAsTheyGrow) {
    struct Case {
        const char* way;
        double midY;  // y halfway along the arc from the right-hand point (.9, .5)
    } cases[] = {
        {"c  m .9 .5  a .5 .5 .4 .4 0 -180", 0.1},  // falling angle: over the top
        {"c  m .9 .5  a .5 .5 .4 .4 0 180", 0.9},   // growing angle: under the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Alphabet a = ParseAlphabet(std::string(Header) + "a m 0 0\nb m 0 0\n" + c.way, "t.txt");
        const Polyline& arc = a.ways[2].strokes[0];
        EXPECT_NEAR(arc[arc.size() / 2].y, c.midY, 0.01);
        EXPECT_NEAR(arc.back().x, 0.1, 1e-9);
    }
}

std::string Repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

TEST(Alphabet, RefusesBadSourcesNamingFileAndLine) {
    const std::string ok = "a m 0 0\nb m 0 0\nc m 0 0\n";
    struct Case {
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {std::string(Header) + "d m 0 0\n" + ok, 3, "unknown symbol 'd'"},
        {std::string(Header) + "a m 0 0 / m 1 1 / m .5 .5\n" + ok, 3, "3 strokes"},
        {std::string(Header) + "a m 0 0 l 1.2 .5\n" + ok, 3, "leaves the unit box"},
        {std::string(Header) + "a m .5 .5 a .5 .5 .6 .2 0 180\n" + ok, 3, "leaves the unit box"},
        {std::string(Header) + "a m -0.1 0\n" + ok, 3, "leaves the unit box"},
        {std::string(Header) + "a m .5 .5 q 1.5 .5 1 1\n" + ok, 3, "leaves the unit box"},
        {std::string(Header) + "a m 0 0 z 1 1\n" + ok, 3, "unknown command 'z'"},
        {std::string(Header) + "a m 0 0 l 1\n" + ok, 3, "missing y of l"},
        {std::string(Header) + "a m 0 0 l 1 x\n" + ok, 3, "'x' is not a number"},
        {std::string(Header) + "a l 1 1\n" + ok, 3, "must begin with 'm"},
        {std::string(Header) + "a m 0 0 m 1 1\n" + ok, 3, "'m' inside a stroke"},
        {std::string(Header) + "a m 0 0 /\n" + ok, 3, "an empty stroke"},
        {std::string(Header) + "a m .5 .5 a .5 .5 0 .2 0 90\n" + ok, 3, "positive radii"},
        {std::string(Header) + "a m .9 .5 a .5 .5 .4 .4 0 1e12\n" + ok, 3, "more than 720 degrees"},
        {std::string(Header) + "ab m 0 0\n" + ok, 3, "neither a statement nor a single symbol"},
        {std::string(Header) + "a m 0 0\nb m 0 0\n", 2, "symbol 'c' has no way"},
        {"set T\nsymbols aba\n" + ok, 2, "listed twice"},
        {"set T\na m 0 0\n", 2, "before the 'symbols'"},
        {"symbols abc\n" + ok, 4, "no 'set'"},
        {"set T\nset U\n", 2, "a second 'set'"},
        {"set T\nslant 20\nslant 10\n", 3, "a second 'slant'"},
        {"set T\nslant\n", 2, "'slant' takes one angle"},
        {"set T\nslant 0\n", 2, "'slant' takes one angle"},
        {"set T\nslant 60\n", 2, "'slant' takes one angle"},
        {"set T\nslant 20x\n", 2, "'slant' takes one angle"},
        {"set T\nslant nan\n", 2, "'slant' takes one angle"},
        {"set T\nproportion\n", 2, "'proportion' takes one word"},
        {"set T\nproportion wide\n", 2, "'proportion' takes one word"},
        {"set T\nproportion fixed\nproportion fixed\n", 3, "a second 'proportion'"},
        {std::string(Header) + ok + Repeated("a m 0 0\n", MaxWaysPerSymbol), 5 + MaxWaysPerSymbol,
         "more than 8 ways"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseAlphabet(c.text, "src/x.txt");
            ADD_FAILURE() << "accepted";
        } catch (const AlphabetError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("src/x.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

TEST(Alphabet, ReadsCyrillicSymbolsAndRefusesBrokenText) {
    Alphabet a = ParseAlphabet("set R\nsymbols аб\nа m 0 0\nб m 1 1\n", "r.txt");
    EXPECT_EQ(a.symbols, u"аб");
    EXPECT_EQ(a.ways[1].symbol, u'б');
    EXPECT_THROW(ParseAlphabet("set R\nsymbols \xD0\n", "r.txt"), AlphabetError);
    EXPECT_THROW(ParseAlphabet("set R\nsymbols \xF0\x9F\x98\x80\n", "r.txt"), AlphabetError);
}

TEST(Alphabet, LoadNamesAMissingFile) {
    try {
        LoadAlphabet("/nonexistent/eng.txt");
        ADD_FAILURE() << "loaded";
    } catch (const AlphabetError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/eng.txt"), std::string::npos);
    }
}

// The shipped sources: each parses and holds exactly the symbols its set promises.
TEST(Alphabet, ShippedSourcesHoldTheirSets) {
    struct Case {
        const char* stem;
        const char* name;
        std::u16string required;  // all of these, and for exact sets nothing else
        bool exact;
    } cases[] = {
        {"eng", "Latin", u"abcdefghijklmnopqrstuvwxyz", true},
        {"rus", "Russian", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", true},
        {"nums", "Number", u"0123456789", false},
        {"hard", "HardCore", u"rsblph", true},
        {"punct", "Punct", u".,?!:;-'\"()/@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        Alphabet a = LoadAlphabet(std::filesystem::path(VELOPIS_ALPHABETS_DIR) /
                                  (std::string(c.stem) + ".txt"));
        EXPECT_EQ(a.name, c.name);
        for (char16_t s : c.required) EXPECT_NE(a.symbols.find(s), std::u16string::npos) << Utf8(s);
        if (c.exact) {
            EXPECT_EQ(a.symbols.size(), c.required.size());
        }
    }
}

}  // namespace
}  // namespace sets
