// What each editor dialog looks like on the screen, compared with the committed pictures in
// screens/. VELOPIS_UPDATE_SCREENS=1 rewrites the pictures instead (then look at them).
#include <platform/control/screen.h>
#include <png.h>

#include <cstdlib>

#include "editor_fixture.h"

namespace editor_test {
namespace {

// The pixels of a PNG file as 0x00RRGGBB, empty when it cannot be read.
std::vector<uint32_t> ReadPng(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels(rgb.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return pixels;
}

class Screens : public EditorTest {
  protected:
    // Compares the screen now with screens/<name>.png (or writes it in update mode).
    void Check(const std::string& name) {
        std::string path = std::string(VELOPIS_SCREENS_DIR) + "/" + name + ".png";
        if (const char* update = std::getenv("VELOPIS_UPDATE_SCREENS"); update && *update == '1') {
            EXPECT_TRUE(platform::control::SaveScreenPng(path));
            return;
        }
        int width = 0, height = 0;
        std::vector<uint32_t> expected = ReadPng(path, width, height);
        ASSERT_FALSE(expected.empty()) << "no picture " << path;
        ASSERT_EQ(width, platform::control::ScreenWidth);
        ASSERT_EQ(height, platform::control::ScreenHeight);
        std::vector<uint32_t> actual = platform::control::ScreenPixels();
        int differing = 0;
        for (size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
        EXPECT_EQ(differing, 0) << name << ": the screen differs from " << path;
        if (differing) platform::control::SaveScreenPng(name + ".actual.png");
    }
    void OpenNumbers(Script& script) {
        script.Then([] { OpenCombo(Top(), 1000); })
            .Then([] { ChooseFromOpenCombo(Top(), 1000, u"Численный"); })
            .Then([] { TapItem(Top(), 1001); });
    }
    static void Close(Script& script, std::vector<int> buttons) {
        for (int id : buttons) script.Then([id] { TapItem(Top(), id); });
    }
};

TEST_F(Screens, SettingsDialog) {
    Script script;
    script.Then([&] { Check("settings"); });
    Close(script, {1003});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, SymbolEditor) {
    Script script;
    OpenNumbers(script);
    script.Then([&] { Check("symbol_editor"); });
    Close(script, {1003, 1003});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, SymbolListOpen) {
    Script script;
    OpenNumbers(script);
    script.Then([] { OpenCombo(Top(), 1014); }).Then([&] { Check("symbol_list"); });
    script.Then([] { OpenCombo(Top(), 1014); });
    Close(script, {1003, 1003});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, AddSymbolDialog) {
    Script script;
    OpenNumbers(script);
    script.Then([] { TapItem(Top(), 1010); })
        .Then([] { platform::control::InjectChar(u'ж'); })
        .Then([&] { Check("add_symbol"); });
    Close(script, {1009, 1003, 1003});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, EditSymbolDialog) {
    Script script;
    OpenNumbers(script);
    script.Then([] { OpenCombo(Top(), 1014); })
        .Then([] { ChooseFromOpenCombo(Top(), 1014, u"7"); })
        .Then([] { TapItem(Top(), 1011); })
        .Then([&] { Check("edit_symbol"); });
    Close(script, {1003, 1003, 1003});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, StrokeEditor) {
    Script script;
    OpenNumbers(script);
    script.Then([] { OpenCombo(Top(), 1014); })
        .Then([] { ChooseFromOpenCombo(Top(), 1014, u"7"); })
        .Then([] { TapItem(Top(), 1011); })
        .Then([] { TapItem(Top(), 1017); })
        .Then([] {
            Draw(Line({80, 70}, {160, 70}, 8));
        })
        .Then([] { platform::control::AdvanceClock(200); })
        .Then([] {
            Draw(Line({160, 72}, {110, 135}, 8));
        })
        .Then([&] { Check("stroke_editor"); });
    Close(script, {1009, 1003, 1003, 1003});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace editor_test
