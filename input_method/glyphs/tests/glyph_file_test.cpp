#include <gtest/gtest.h>
#include <platform/control/leaks.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "glyph_test_util.h"
#include "glyphs/glyph_set.h"

namespace {

constexpr const char16_t* File = u"\\Program Files\\Velopis\\trov_glyphs_eng.txt";

CharsetEntry EntryFor(LPCWSTR glyphsFile) {
    return CharsetEntry{u"test", nullptr, nullptr, nullptr, glyphsFile, Latin};
}

// n points of memory coordinates (10 + i, 30 + i), i.e. file coordinates (i, i), then the end.
std::vector<GlyphEntry> Ramp(int n) {
    std::vector<GlyphEntry> e;
    for (int i = 0; i < n; ++i) e.push_back({10 + i, 30 + i});
    e.push_back(GlyphEnd);
    return e;
}

std::string RampText(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += std::to_string(i) + "," + std::to_string(i) + ";";
        if ((i + 1) % 40 == 0) s += "\n";
    }
    return s + "-1,-1;\n";
}

class GlyphFileTest : public DeviceTest {};

TEST_F(GlyphFileTest, WriterProducesTheRecordFormat) {
    const struct {
        const char* name;
        std::vector<std::pair<WCHAR, std::vector<GlyphEntry>>> glyphs;
        std::string text;
    } cases[] = {
        {"no glyphs", {}, ""},
        {"the two-stroke Ж",
         {{u'Ж', {{22, 37}, {23, 39}, GlyphSeparator, {50, 38}, GlyphEnd}}},
         "#Char Ж\n12,7;13,9;-2,-2;40,8;-1,-1;\n"},
        {"only the end", {{u'a', {GlyphEnd}}}, "#Char a\n-1,-1;\n"},
        {"39 entries stay on one line", {{u'b', Ramp(39)}}, "#Char b\n" + RampText(39)},
        {"40 entries put the end on its own line", {{u'b', Ramp(40)}}, "#Char b\n" + RampText(40)},
        {"81 entries", {{u'b', Ramp(81)}}, "#Char b\n" + RampText(81)},
        {"records in list order, one per glyph",
         {{u'z', {{10, 30}, GlyphEnd}}, {u'a', {{11, 31}, GlyphEnd}}, {u'z', {{12, 32}, GlyphEnd}}},
         "#Char z\n0,0;-1,-1;\n#Char a\n1,1;-1,-1;\n#Char z\n2,2;-1,-1;\n"},
        {"an end with another y is written as stored",
         {{u'c', {{15, 35}, {-1, 7}, {99, 99}}}},
         "#Char c\n5,5;-1,7;\n"},
        {"a separator keeps its own y",
         {{u'd', {{10, 30}, {-2, 5}, {10, 30}, GlyphEnd}}},
         "#Char d\n0,0;-2,5;0,0;-1,-1;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphSet set;
        for (const auto& [symbol, entries] : c.glyphs) AddGlyph(set, symbol, entries);
        set.WriteGlyphsFile(File);
        EXPECT_EQ(Get(File), c.text);
        EXPECT_EQ(platform::control::OpenFileCount(), 0);
    }
}

TEST_F(GlyphFileTest, ReaderBuildsGlyphsSymbolsAndTheDoubleEnd) {
    const GlyphEntry E = GlyphEnd, S = GlyphSeparator;
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<WCHAR, std::vector<GlyphEntry>>> glyphs;
    } cases[] = {
        {"empty file", "", {}},
        {"the two-stroke Ж",
         "#Char Ж\n12,7;13,9;-2,-2;40,8;-1,-1;\n",
         {{u'Ж', {{22, 37}, {23, 39}, S, {50, 38}, E, E}}}},
        {"line ends anywhere between entries",
         "#Char q\n1,2;\n3,4;  -1,-1;",
         {{u'q', {{11, 32}, {13, 34}, E, E}}}},
        {"a record without entries holds only the end",
         "#Char a\n#Char b\n1,1;-1,-1;\n",
         {{u'a', {E}}, {u'b', {{11, 31}, E, E}}}},
        {"file x of -2 and -1 are a separator and an end, not points",
         "#Char c\n-2,5;-1,9;\n",
         {{u'c', {{-2, 5}, {-1, 9}, E}}}},
        {"same symbol twice gives two glyphs in file order",
         "#Char x\n1,1;-1,-1;\n#Char y\n2,2;-1,-1;\n#Char x\n3,3;-1,-1;\n",
         {{u'x', {{11, 31}, E, E}}, {u'y', {{12, 32}, E, E}}, {u'x', {{13, 33}, E, E}}}},
        {"the tag's text is not checked", "Glyph a\n1,1;-1,-1;\n", {{u'a', {{11, 31}, E, E}}}},
        {"a word where a number belongs starts the next record",
         "#Char a\n1,1;oops b 2,2;-1,-1;\n",
         {{u'a', {{11, 31}, E}}, {u'b', {{12, 32}, E, E}}}},
        {"a number without its partner at the end still makes an entry",
         "#Char a\n1,1;7",
         {{u'a', {{11, 31}, {17, 30}, E}}}},
        {"a tag without its symbol is dropped",
         "#Char a\n1,1;-1,-1;\n#Char",
         {{u'a', {{11, 31}, E, E}}}},
        {"an overlong tag is cut and skipped whole",
         "#Charrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr a\n1,1;-1,-1;\n",
         {{u'a', {{11, 31}, E, E}}}},
        {"an overlong symbol token keeps its first character",
         "#Char abcdefgh\n1,1;-1,-1;\n#Char b\n-1,-1;\n",
         {{u'a', {{11, 31}, E, E}}, {u'b', {E, E}}}},
        {"a record with a point beyond the bounds no writing reaches is left out",
         "#Char a\n1,1;2147483647,-2147483648;-1,-1;\n#Char b\n1024,-1024;-1,-1;\n"
         "#Char c\n1,1;-1025,0;-1,-1;\n#Char d\n0,1025;-1,-1;\n",
         {{u'b', {{1034, -994}, E, E}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(File, c.text);
        GlyphSet set;
        set.ReadGlyphsFile(File);
        ASSERT_EQ(set.Glyphs.size(), c.glyphs.size());
        auto g = set.Glyphs.begin();
        auto s = set.GlyphSymbols.begin();
        std::set<WCHAR> symbols;
        for (const auto& [symbol, entries] : c.glyphs) {
            EXPECT_EQ(*s++, symbol);
            // The whole block: the entries read and the appended end.
            std::vector<GlyphEntry> block(g->get(), g->get() + entries.size());
            EXPECT_EQ(block, entries);
            ++g;
            symbols.insert(symbol);
        }
        EXPECT_EQ(set.Symbols, symbols);
        EXPECT_EQ(platform::control::OpenFileCount(), 0);
    }
}

TEST_F(GlyphFileTest, RecordLongerThanTheBufferIsCutAndTheNextRecordIsRead) {
    std::string text = "#Char a\n";
    for (int i = 0; i < 3100; ++i) text += "1,2;";
    text += "-1,-1;\n#Char b\n5,6;-1,-1;\n";
    Put(File, text);
    GlyphSet set;
    set.ReadGlyphsFile(File);
    ASSERT_EQ(set.Glyphs.size(), 2u);
    const std::vector<GlyphEntry> first = Entries(set.Glyphs.front());
    ASSERT_EQ(first.size(), static_cast<size_t>(GlyphCapacity));  // 2999 points and the end
    EXPECT_EQ(first[2998], (GlyphEntry{11, 32}));
    EXPECT_EQ(Entries(set.Glyphs.back()), (std::vector<GlyphEntry>{{15, 36}, GlyphEnd}));
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'a', u'b'}));
}

// A white-space symbol cannot be stored: the reader skips white space and takes the record's
// first line of entries as the symbol token. The damage stays inside that record: it becomes a
// glyph of '1' without points, and the records after it read as written.
TEST_F(GlyphFileTest, WhiteSpaceSymbolSpoilsOnlyItsOwnRecord) {
    {
        GlyphSet set;
        AddGlyph(set, u' ', {{22, 37}, {23, 39}, GlyphEnd});
        AddGlyph(set, u'b', {{50, 38}, GlyphEnd});
        set.WriteGlyphsFile(File);
    }
    EXPECT_EQ(Get(File), "#Char  \n12,7;13,9;-1,-1;\n#Char b\n40,8;-1,-1;\n");
    GlyphSet set;
    set.ReadGlyphsFile(File);
    EXPECT_EQ(SymbolsOfGlyphs(set), (std::vector<WCHAR>{u'1', u'b'}));
    EXPECT_EQ(Entries(set.Glyphs.front()), std::vector<GlyphEntry>{GlyphEnd});
    EXPECT_EQ(Entries(set.Glyphs.back()), (std::vector<GlyphEntry>{{50, 38}, GlyphEnd}));
}

TEST_F(GlyphFileTest, WhatTheWriterProducesReadsAndWritesBackToTheSameBytes) {
    const std::string texts[] = {
        "#Char Ж\n12,7;13,9;-2,-2;40,8;-1,-1;\n#Char 7\n-1,-1;\n",
        "#Char b\n" + RampText(40) + "#Char b\n" + RampText(121),
        "#Char a\n-3,-31;0,0;-1,5;\n",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        Put(File, text);
        { GlyphSet set(EntryFor(File)); }  // destroyed: written back
        EXPECT_EQ(Get(File), text);
    }
}

TEST_F(GlyphFileTest, MissingFileGivesAnEmptySetThatWritesAnEmptyFile) {
    ASSERT_FALSE(Exists(File));
    {
        GlyphSet set(EntryFor(File));
        EXPECT_TRUE(set.Glyphs.empty());
        EXPECT_TRUE(set.Symbols.empty());
    }
    EXPECT_TRUE(Exists(File));
    EXPECT_EQ(Get(File), "");
}

TEST_F(GlyphFileTest, SymbolWithoutGlyphsIsGoneAfterTheNextWriteAndRead) {
    Put(File, "#Char a\n1,1;-1,-1;\n#Char b\n2,2;-1,-1;\n");
    {
        GlyphSet set(EntryFor(File));
        set.BeginEditSymbol(u'a');
        set.DeleteCurrentGlyph();  // no cursor yet: nothing
        GlyphEntry buffer[GlyphCapacity];
        GlyphEntry* start = buffer;
        GlyphEntry* end = nullptr;
        set.FirstGlyph(&start, &end, GlyphCapacity);
        set.DeleteCurrentGlyph();
        set.EndEditSymbol();
        EXPECT_EQ(set.Symbols.count(u'a'), 1u);
    }
    EXPECT_EQ(Get(File), "#Char b\n2,2;-1,-1;\n");
    GlyphSet again(EntryFor(File));
    EXPECT_EQ(again.Symbols, (std::set<WCHAR>{u'b'}));
}

// A write that stops half-way must leave the previous glyphs file whole. The file size limit
// plays both endings: by default it kills the process as it writes (a crash), ignored it makes
// the writes fail (a full disk). The child is forked, so it writes into this test's device.
TEST_F(GlyphFileTest, InterruptedWriteLeavesTheOldFileWhole) {
    const std::string old = "#Char a\n1,1;-1,-1;\n";
    const struct {
        const char* name;
        bool crash;
    } cases[] = {{"crash", true}, {"full disk", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(File, old);
        auto write = [&] {
            GlyphSet set;
            for (int i = 0; i < 2000; ++i) AddGlyph(set, u'z', Ramp(50));  // ~ 400 kB of text
            if (!c.crash) std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            set.WriteGlyphsFile(File);
            std::_Exit(3);
        };
        if (c.crash)
            EXPECT_EXIT(write(), ::testing::KilledBySignal(SIGXFSZ), "");
        else
            EXPECT_EXIT(write(), ::testing::ExitedWithCode(3), "");
        EXPECT_EQ(Get(File), old);
    }
}

}  // namespace
