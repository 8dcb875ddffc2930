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
        script.Then([] { OpenCombo(Top(), settings_dialog::CharsetCombo); })
            .Then([] { ChooseFromOpenCombo(Top(), settings_dialog::CharsetCombo, u"Численный"); })
            .Then([] { TapItem(Top(), settings_dialog::EditButton); });
    }
    static void Close(Script& script, std::vector<int> buttons) {
        for (int id : buttons) script.Then([id] { TapItem(Top(), id); });
    }
};

TEST_F(Screens, SettingsDialog) {
    Script script;
    script.Then([&] { Check("settings"); });
    Close(script, {settings_dialog::ExitButton});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, SymbolEditor) {
    Script script;
    OpenNumbers(script);
    script.Then([&] { Check("symbol_editor"); });
    Close(script, {symbol_editor_dialog::OkButton, settings_dialog::ExitButton});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, SymbolListOpen) {
    Script script;
    OpenNumbers(script);
    script.Then([] { OpenCombo(Top(), symbol_editor_dialog::SymbolCombo); }).Then([&] {
        Check("symbol_list");
    });
    script.Then([] { OpenCombo(Top(), symbol_editor_dialog::SymbolCombo); });
    Close(script, {symbol_editor_dialog::OkButton, settings_dialog::ExitButton});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, AddSymbolDialog) {
    Script script;
    OpenNumbers(script);
    script.Then([] { TapItem(Top(), symbol_editor_dialog::AddButton); })
        .Then([] { platform::control::InjectChar(u'ж'); })
        .Then([&] { Check("add_symbol"); });
    Close(script, {add_symbol_dialog::CancelButton, symbol_editor_dialog::OkButton,
                   settings_dialog::ExitButton});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, EditSymbolDialog) {
    Script script;
    OpenNumbers(script);
    script.Then([] { OpenCombo(Top(), symbol_editor_dialog::SymbolCombo); })
        .Then([] { ChooseFromOpenCombo(Top(), symbol_editor_dialog::SymbolCombo, u"7"); })
        .Then([] { TapItem(Top(), symbol_editor_dialog::EditButton); })
        .Then([&] { Check("edit_symbol"); });
    Close(script, {edit_symbol_dialog::OkButton, symbol_editor_dialog::OkButton,
                   settings_dialog::ExitButton});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

TEST_F(Screens, StrokeEditor) {
    Script script;
    OpenNumbers(script);
    script.Then([] { OpenCombo(Top(), symbol_editor_dialog::SymbolCombo); })
        .Then([] { ChooseFromOpenCombo(Top(), symbol_editor_dialog::SymbolCombo, u"7"); })
        .Then([] { TapItem(Top(), symbol_editor_dialog::EditButton); })
        .Then([] { TapItem(Top(), edit_symbol_dialog::RedrawButton); })
        .Then([] {
            Draw(Line({80, 70}, {160, 70}, 8));
        })
        .Then([] { platform::control::AdvanceClock(200); })
        .Then([] {
            Draw(Line({160, 72}, {110, 135}, 8));
        })
        .Then([&] { Check("stroke_editor"); });
    Close(script, {stroke_editor_dialog::CancelButton, edit_symbol_dialog::OkButton,
                   symbol_editor_dialog::OkButton, settings_dialog::ExitButton});
    RunSettings();
    EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace editor_test
