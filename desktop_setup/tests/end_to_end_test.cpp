// The whole desktop road: with the device running, desktop_setup from the built installation
// folder waits for it (in real time), starts the application manager stand-in, which installs
// the package onto a fresh device; the device then loads the panel and one written character
// reaches the focused application.
#include <gtest/gtest.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/control/input.h>
#include <platform/control/pump.h>
#include <platform/host.h>
#include <platform/windows.h>

#include "glyphs/glyph_set.h"
#include "launcher_run.h"
#include "plain_window.h"
#include "settings/class_id.h"

namespace fs = std::filesystem;
using namespace platform::control;

namespace {

using velopis_test::TextWindowProc;

TEST(EndToEnd, DesktopSetupInstallsVelopisOntoTheRunningDevice) {
    LauncherSandbox sandbox("end-to-end");
    ResetDevice(sandbox.DeviceRoot());
    ASSERT_TRUE(MarkDeviceRunning(sandbox.DeviceRoot()));  // this process plays the device
    sandbox.SetManagerPath(APP_MANAGER_FILE);

    const LauncherRun run =
        sandbox.Run(fs::path(SETUP_FOLDER) / "desktop_setup", {{"VELOPIS_DESKTOP_CLOCK", ""}});
    ASSERT_EQ(run.exitCode, 0);
    const auto wait = run.First("WaitForSingleObject");
    ASSERT_TRUE(wait.has_value());
    EXPECT_EQ(wait->details, "process ms=900000 ended");
    const auto start = run.First("CreateProcessA");
    ASSERT_TRUE(start.has_value());
    EXPECT_GE(start->ms, 500);  // real time: at least the half second after the connection

    // The device takes up what was installed, as after a restart.
    ResetDevice(sandbox.DeviceRoot());
    for (const char* file : {"Velopis.dll", "__trov_strokes_eng.txt", "__trov_glyphs_rus.txt"})
        EXPECT_TRUE(fs::is_regular_file(sandbox.DeviceRoot() / "Program Files" / "Velopis" / file))
            << file;

    velopis_test::TypedText().clear();
    HWND text = velopis_test::CreatePlainWindow(u"EndToEndText", TextWindowProc, 0, 0, 240, 240);
    HWND hostWindow =
        velopis_test::CreatePlainWindow(u"EndToEndHost", DefWindowProcW, 0, 240, 240, 80);
    SetFocus(text);
    platform::InputPanelHost host;
    ASSERT_EQ(host.OpenRegistered(CLSID_VelopisInputMethod, hostWindow), S_OK);
    HWND panel = GetWindow(hostWindow, GW_CHILD);
    ASSERT_NE(panel, nullptr);
    PumpUntilIdle();

    // A Latin symbol drawn in one stroke, from the glyphs the panel now works with; the training
    // drew each glyph entry (x, y) at panel point (x - 10, y - 30).
    GlyphSet glyphs;
    glyphs.ReadGlyphsFile(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt");
    std::vector<POINT> stroke;
    WCHAR symbol = 0;
    auto symbols = glyphs.GlyphSymbols.begin();
    for (const Glyph& glyph : glyphs.Glyphs) {
        const WCHAR s = *symbols++;
        std::vector<POINT> points;
        bool single = true;
        for (const GlyphEntry* e = glyph.get(); !IsGlyphEnd(*e); ++e) {
            if (IsGlyphSeparator(*e)) single = false;
            points.push_back({e->x - 10, e->y - 30});
        }
        if (single && points.size() > 4 && s >= u'a' && s <= u'z') {
            stroke = points;
            symbol = s;
            break;
        }
    }
    ASSERT_FALSE(stroke.empty());
    SCOPED_TRACE(testing::Message() << "symbol " << char(symbol));

    auto screen = [&](POINT p) {
        ClientToScreen(panel, &p);
        return p;
    };
    InjectPenDown(screen(stroke.front()));
    PumpUntilIdle();
    for (size_t i = 0; i < stroke.size(); i += 8) {
        std::vector<POINT> samples;
        for (size_t j = i; j < std::min(stroke.size(), i + 8); ++j) {
            const POINT p = screen(stroke[j]);
            samples.push_back({p.x * 4 + 1, p.y * 4 + 2});
        }
        InjectPenMove(screen(stroke[std::min(stroke.size(), i + 8) - 1]), samples);
        PumpUntilIdle();
    }
    InjectPenUp(screen(stroke.back()));
    PumpUntilIdle();
    AdvanceClock(1000);
    PumpUntilIdle();
    // The panel may type the capital when its case mode says so; the letter is what counts.
    ASSERT_EQ(velopis_test::TypedText().size(), 1u);
    EXPECT_EQ(velopis_test::TypedText()[0] | 0x20, symbol);

    host.Close();
    ClearDeviceRunning(sandbox.DeviceRoot());
    ResetDevice(sandbox.DeviceRoot());
}

}  // namespace
