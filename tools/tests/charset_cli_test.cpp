#include <gtest/gtest.h>

#include "charset/command.h"
#include "tool_fixture.h"

namespace {

TEST_F(ToolTest, HelpListsEveryCommandAndEachCommandHasItsOwn) {
    EXPECT_EQ(Run({"--help"}), 0);
    for (const auto& c : charset_tool::Commands()) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Out().find(std::string("  ") + c.name), std::string::npos);
    }
    const std::string listing = Out();
    for (const auto& c : charset_tool::Commands()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({c.name, "--help"}), 0);
        EXPECT_EQ(Out(), c.usage);
        EXPECT_EQ(Out().rfind(std::string("usage: velopis-charset ") + c.name, 0), 0u);
    }
}

TEST_F(ToolTest, BadArgumentsAndMissingFilesExitWithStatusTwo) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    const std::string missing = PathOf("missing.txt");
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"no command", {}, "usage: velopis-charset COMMAND"},
        {"unknown command", {"learn", glyphs}, "unknown command 'learn'"},
        {"train without -o", {"train", glyphs}, "missing -o STROKES"},
        {"train with -o but no value", {"train", glyphs, "-o"}, "-o needs a value"},
        {"train of a missing file", {"train", missing, "-o", PathOf("s.txt")}, "cannot read"},
        {"recognize with one file", {"recognize", glyphs}, "missing arguments"},
        {"recognize with a missing strokes file", {"recognize", missing, glyphs}, "cannot read"},
        {"check with an unknown option", {"check", glyphs, "--deep"}, "unknown option --deep"},
        {"check of two files", {"check", glyphs, glyphs}, "unexpected argument"},
        {"check of a folder", {"check", dir_.string()}, "is a folder"},
        {"render without -o", {"render", glyphs}, "missing -o SHEET.png"},
        {"render with bad columns",
         {"render", glyphs, "-o", PathOf("s.png"), "--columns", "x"},
         "--columns takes a number"},
        {"convert of a missing file", {"convert", missing, PathOf("o.inkml")}, "cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
    }
}

}  // namespace
