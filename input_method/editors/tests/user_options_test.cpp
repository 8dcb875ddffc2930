// The whole chain as the device runs it: the installed panel module loaded by the layer's
// input-panel host, its UserOptionsDlg opening the settings dialog, and a new symbol typed into
// the add-symbol field through the host's callback and drawn in the stroke editor.
#include <platform/host.h>

#include "editor_fixture.h"
#include "install/install.h"
#include "settings/class_id.h"

namespace editor_test {
namespace {

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

class UserOptions : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The fixture's default files become the installation's defaults.
        defaults_ = root_.parent_path() / (root_.filename().string() + "-defaults");
        std::filesystem::create_directories(defaults_);
        for (auto& e : std::filesystem::directory_iterator(root_ / "Program Files" / "Velopis"))
            if (e.path().filename().string().rfind("__", 0) == 0)
                std::filesystem::copy_file(e.path(), defaults_ / e.path().filename());
        InstallResult installed = InstallVelopis(VELOPIS_MODULE_FILE, defaults_);
        ASSERT_TRUE(installed.ok) << installed.error;
        WNDCLASSW wc{};
        wc.lpfnWndProc = &HostWindowProc;
        wc.lpszClassName = u"EditorsTestHost";
        RegisterClassW(&wc);
        host_window_ = CreateWindowExW(0, u"EditorsTestHost", u"", WS_POPUP | WS_VISIBLE, 0, 240,
                                       240, 80, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(host_.OpenRegistered(CLSID_VelopisInputMethod, host_window_), S_OK);
    }
    void TearDown() override {
        host_.Close();
        DestroyWindow(host_window_);
        std::filesystem::remove_all(defaults_);
        EditorTest::TearDown();
    }
    void Type(char16_t c) {
        KEY_STATE_FLAGS state = KeyStateDownFlag;
        UINT character = c;
        host_.Callback()->SendCharEvents(0, KeyStateDownFlag, 1, &state, &character);
    }
    std::filesystem::path defaults_;
    HWND host_window_ = nullptr;
    platform::InputPanelHost host_;
};

TEST_F(UserOptions, NewSymbolTypedThroughTheHostAndDrawnReachesTheFiles) {
    const std::u16string glyphs_file = u"\\Program Files\\Velopis\\trov_glyphs_nums.txt";
    const std::u16string strokes_file = u"\\Program Files\\Velopis\\trov_strokes_nums.txt";
    const std::string strokes_before = Get(strokes_file);
    const Stroke drawing = Line({75, 65}, {120, 135}, 6);
    std::u16string field, counter;
    Script script;
    script.Then([] { OpenCombo(Top(), settings_dialog::CharsetCombo); })
        .Then([] { ChooseFromOpenCombo(Top(), settings_dialog::CharsetCombo, u"Численный"); })
        .Then([] { TapItem(Top(), settings_dialog::EditButton); })
        .Then([] { TapItem(Top(), symbol_editor_dialog::AddButton); })
        .Then([&] { Type(u'ж'); })
        .Then([&] {
            field = Text(Top(), add_symbol_dialog::SymbolField);
            TapItem(Top(), add_symbol_dialog::OkButton);
        })
        .Then([] { TapItem(Top(), edit_symbol_dialog::AddButton); })
        .Then([] { platform::control::AdvanceClock(1000); })
        .Then([&] { Draw(drawing); })
        .Then([] { TapItem(Top(), stroke_editor_dialog::OkButton); })
        .Then([&] {
            counter = Text(Top(), edit_symbol_dialog::Counter);
            TapItem(Top(), edit_symbol_dialog::OkButton);
        })
        .Then([] { TapItem(Top(), symbol_editor_dialog::OkButton); })
        .Then([] { TapItem(Top(), settings_dialog::ExitButton); });
    EXPECT_EQ(host_.InputMethod()->UserOptionsDlg(host_window_), S_OK);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(field, u"Ж");
    EXPECT_EQ(counter, u"1 из 1");
    std::string glyphs = Get(glyphs_file);
    EXPECT_NE(
        glyphs.find(GlyphRecord(u'ж', {[&] {
                                    Stroke s;
                                    for (size_t i = 1; i < drawing.size(); ++i)
                                        s.push_back(POINT{drawing[i].x - 69, drawing[i].y - 60});
                                    return s;
                                }()})),
        std::string::npos);
    EXPECT_NE(Get(strokes_file), strokes_before);
    EXPECT_EQ(Settings().IsNeedUpdate, 1u);
    EXPECT_EQ(Settings().Delay, 248u);
}

}  // namespace
}  // namespace editor_test
