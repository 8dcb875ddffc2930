// How the tool treats its files: what it only reads is opened for reading, what it writes is
// reported when the write failed, and damaged or unholdable input is refused before anything is
// written.
#include <gtest/gtest.h>

#include "tool_fixture.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

class ToolFilesTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        fs::permissions(dir_, fs::perms::all);  // open to the unprivileged runs below
    }
    // The command run where permissions hold: its exit status.
    int RunUnprivileged(const std::vector<std::string>& args) {
        return ::RunUnprivileged([&] { return Run(args); });
    }
};

TEST_F(ToolFilesTest, ReadOnlyInputsAreReadInFull) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    ASSERT_EQ(Run({"train", glyphs, "-o", PathOf("s.txt")}), 0) << Err();
    const std::string trained = Read("s.txt");
    fs::permissions(glyphs, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ASSERT_EQ(RunUnprivileged({"train", glyphs, "-o", PathOf("again.txt")}), 0);
    EXPECT_EQ(Read("again.txt"), trained);
    EXPECT_EQ(RunUnprivileged({"recognize", PathOf("s.txt"), glyphs, "--json"}), 0);
    ASSERT_EQ(RunUnprivileged({"render", glyphs, "-o", PathOf("sheet.png")}), 0);
    EXPECT_EQ(Read("sheet.png").substr(1, 3), "PNG");
}

TEST_F(ToolFilesTest, AWriteThatFailedIsReportedWithStatusOne) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    ASSERT_EQ(Run({"convert", glyphs, PathOf("g.inkml")}), 0) << Err();
    const std::string inkml = PathOf("g.inkml");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {"train", {"train", glyphs, "-o", PathOf("out.txt")}, "out.txt"},
        {"convert to InkML", {"convert", glyphs, PathOf("out.txt")}, "out.txt"},
        {"convert to glyphs", {"convert", inkml, PathOf("out.txt")}, "out.txt"},
        {"render", {"render", glyphs, "-o", PathOf("out.txt")}, "out.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier output that cannot be replaced.
        Write(c.output, "earlier");
        fs::permissions(PathOf(c.output), fs::perms::owner_read | fs::perms::others_read);
        EXPECT_EQ(RunUnprivileged(c.args), 1);
        EXPECT_EQ(Read(c.output), "earlier");
        fs::remove(PathOf(c.output));
    }
}

TEST_F(ToolFilesTest, AnOutputIntoAMissingFolderIsAFailedWrite) {
    const std::string glyphs = Write("g.txt", ThreeSymbolGlyphs());
    for (const char* command : {"train", "render"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run({command, glyphs, "-o", PathOf("nowhere/out")}), 1);
        EXPECT_NE(Err().find("cannot write"), std::string::npos) << Err();
    }
    EXPECT_EQ(Run({"convert", glyphs, PathOf("nowhere/out.inkml")}), 1);
    EXPECT_FALSE(fs::exists(PathOf("nowhere")));
}

TEST_F(ToolFilesTest, TrainRefusesWhatCheckCallsDamaged) {
    static constexpr char BinaryBytes[] =
        "\x7F"
        "ELF\x02\x01\x01\0\0\0#Char a 1,2;-1,-1;";
    const std::string Binary(BinaryBytes, sizeof BinaryBytes - 1);
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("#Char a\n1,2;-1,-1;\n")) utf16 += std::string{c, '\0'};
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"UTF-16", utf16},
        {"binary", Binary},
        {"a point beyond the bounds", "#Char a\n2147483647,1;-1,-1;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("s.txt", "earlier");
        EXPECT_EQ(Run({"train", Write("bad.txt", c.text), "-o", PathOf("s.txt")}), 1);
        EXPECT_NE(Err().find("not a sound glyphs file"), std::string::npos) << Err();
        EXPECT_EQ(Read("s.txt"), "earlier");
    }
}

TEST_F(ToolFilesTest, ConvertRefusesSymbolsXmlCannotHold) {
    for (const char* symbol : {"\x01", "\x1F", "\xEF\xBF\xBF"}) {
        SCOPED_TRACE(testing::PrintToString(symbol));
        const std::string glyphs =
            Write("g.txt", "#Char a\n1,2;-1,-1;\n#Char " + std::string(symbol) + "\n3,4;-1,-1;\n");
        EXPECT_EQ(Run({"convert", glyphs, PathOf("g.inkml")}), 1);
        EXPECT_NE(Err().find("drawing 2 is of the symbol U+"), std::string::npos) << Err();
        EXPECT_FALSE(fs::exists(PathOf("g.inkml")));
    }
    // What it does write, it reads back.
    const std::string glyphs = Write("g.txt", "#Char <\n1,2;-1,-1;\n#Char &\n3,4;-1,-1;\n");
    ASSERT_EQ(Run({"convert", glyphs, PathOf("g.inkml")}), 0) << Err();
    ASSERT_EQ(Run({"convert", PathOf("g.inkml"), PathOf("back.txt")}), 0) << Err();
    EXPECT_EQ(Read("back.txt"), Read("g.txt"));
}

}  // namespace
