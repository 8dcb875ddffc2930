#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tool_fixture.h"

namespace {

TEST_F(ToolTest, CheckDescribesSoundFiles) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    EXPECT_EQ(Run({"check", glyphs}), 0);
    EXPECT_NE(Out().find("glyphs file, 4 drawings of 3 symbols, 5 pen strokes, 105 points"),
              std::string::npos)
        << Out();
    EXPECT_NE(Out().find("symbols: a b Ж"), std::string::npos) << Out();

    ASSERT_EQ(Run({"train", glyphs, "-o", PathOf("s.txt")}), 0) << Err();
    EXPECT_EQ(Run({"check", PathOf("s.txt")}), 0) << Out();
    EXPECT_NE(Out().find("strokes file, 4 prototypes of 3 symbols, 4 strokes"), std::string::npos)
        << Out();

    EXPECT_EQ(Run({"check", Write("empty.txt", "")}), 0);
    EXPECT_NE(Out().find("glyphs file, 0 drawings"), std::string::npos);
}

TEST_F(ToolTest, CheckReportsDamageWithTheRecordNumber) {
    const std::string good = "#Char a\n1,2;3,4;-1,-1;\n";
    const std::string manyEntries = [] {
        std::string s = "#Char a\n-1,-1;\n#Char b\n";
        for (int i = 0; i < 3000; ++i) s += "1,1;";
        return s + "-1,-1;\n";
    }();
    const struct {
        const char* name;
        std::string text;
        const char* report;
    } cases[] = {
        {"cut before the end entry", good + "#Char b\n1,2;3,4;",
         "record 2, line 4: the record has no end entry"},
        {"a broken entry", good + "#Char b\n1,2;3;4;-1,-1;\n",
         "record 2, line 4: entry 2 is not of the form x,y; ('3;')"},
        {"a long symbol", good + "#Char bcd\n-1,-1;\n",
         "record 2, line 3: the symbol 'bcd' is more than one character"},
        {"another tag", "#Glyph a\n-1,-1;\n",
         "record 1, line 1: expected the tag #Char, found '#Glyph'"},
        {"a tag without a symbol", good + "#Char", "record 2, line 3: the file ends after the tag"},
        {"entries after the end", "#Char a\n-1,-1;5,5;\n",
         "record 1, line 2: entries after the end entry"},
        {"too many entries", manyEntries,
         "record 2, line 3: 3001 entries: the reader keeps only the first 2999"},
        {"a number beyond 32 bits", "#Char a\n99999999999,1;-1,-1;\n",
         "record 1, line 2: entry 1 is not of the form"},
        {"not UTF-8", "#Char \xff\n-1,-1;\n", "the file is not valid UTF-8 text"},
        // An overlong form of a line end is not a line end.
        {"an overlong line end", "#Char a\n-1,-1;\n\xc0\x8a b\n-1,-1;\n",
         "record 2, line 3: expected the tag #Char"},
        {"an encoded surrogate", "#Char \xed\xa0\x80\n-1,-1;\n",
         "the file is not valid UTF-8 text"},
        {"a point beyond the bounds", good + "#Char b\n1,2;\n3,-2147483648;-1,-1;\n",
         "record 2, line 5: the point 3,-2147483648 lies beyond 1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("bad.txt", c.text);
        EXPECT_EQ(Run({"check", path}), 1);
        EXPECT_NE(Out().find(c.report), std::string::npos) << Out();
    }
}

TEST_F(ToolTest, CheckReportsDamagedStrokesFiles) {
    // One prototype 'A' as the engine writes it.
    const std::string good =
        "# Charset, 1 character prototypes\n7 81 80 84 32 49 46 49 0 0 0 \n# Character 0x41 'A'\n"
        "65 0 1 10 20 12 21 2 1 0 1 1 ";
    const struct {
        const char* name;
        std::string text;
        int status;
        const char* report;
    } cases[] = {
        {"sound", good, 0, "strokes file, 1 prototypes of 1 symbols, 1 strokes, 3 points"},
        {"a final line break", good + "\n", 1, "text after the last number"},
        {"cut inside the prototype", good.substr(0, good.size() - 6), 1,
         "prototype 1, line 4: the file ends where a step belongs"},
        {"a word for a number", good.substr(0, good.size() - 2) + "x ", 1,
         "line 4: 'x' is not a number"},
        {"a step out of range", good.substr(0, good.size() - 2) + "300 ", 1,
         "prototype 1, line 4: a step 300 is outside -128..127"},
        {"the count disagrees", "# Charset, 2 character prototypes" + good.substr(good.find('\n')),
         1, "the first comment counts 2 prototypes, the file holds 1"},
        {"another tag", "# Charset, 0 character prototypes\n3 81 80 84 0 0 0 ", 1,
         "the tag is not \"QPT 1.1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("s.txt", c.text);
        EXPECT_EQ(Run({"check", path}), c.status) << Out();
        EXPECT_NE(Out().find(c.report), std::string::npos) << Out();
    }
}

TEST_F(ToolTest, CheckRefusesOtherFiles) {
    EXPECT_EQ(Run({"check", Write("x.png", "\x89PNG\r\n")}), 1);
    EXPECT_NE(Out().find("neither a glyphs file nor a strokes file"), std::string::npos);

    // What is not a regular file would be read forever or wait for a writer.
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), PathOf("fifo")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Run({"check", path}), 2);
        EXPECT_NE(Err().find("is not a regular file"), std::string::npos) << Err();
    }
}

}  // namespace
