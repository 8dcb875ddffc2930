#include "glyphs_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "charset/command.h"

namespace handwriting {
namespace {

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

TEST(GlyphsOutput, DrawingsReadBackInZonePixels) {
    const std::vector<Drawing> drawings = {
        {u'ж', {{{0, 0}, {101, 79}, {50, 40}}, {{7, 8}}}},
        {u'1', {{{98, 0}, {98, 79}}}},
    };
    const std::string path = TempFile("velopis-glyphs-output-test.txt");
    WriteDrawings(drawings, path);
    const std::vector<Drawing> back = ReadDrawings(path);
    std::filesystem::remove(path);
    ASSERT_EQ(back.size(), drawings.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].symbol, drawings[i].symbol);
        ASSERT_EQ(back[i].strokes.size(), drawings[i].strokes.size());
        for (size_t s = 0; s < back[i].strokes.size(); ++s) {
            ASSERT_EQ(back[i].strokes[s].size(), drawings[i].strokes[s].size());
            for (size_t p = 0; p < back[i].strokes[s].size(); ++p) {
                EXPECT_EQ(back[i].strokes[s][p].x, drawings[i].strokes[s][p].x);
                EXPECT_EQ(back[i].strokes[s][p].y, drawings[i].strokes[s][p].y);
            }
        }
    }
}

TEST(GlyphsOutput, RefusesWhatTheFileCannotKeep) {
    Drawing tooLong{u'a', {PenStroke(3000, PenPoint{1, 1})}};
    EXPECT_THROW(WriteDrawings({tooLong}, TempFile("velopis-glyphs-too-long.txt")),
                 std::runtime_error);
    const Drawing fine{u'a', {{{1, 1}, {2, 2}}}};
    EXPECT_THROW(WriteDrawings({fine}, "/nonexistent-folder/base.txt"), charset_tool::FileError);
}

}  // namespace
}  // namespace handwriting
