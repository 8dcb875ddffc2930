#include "panel_harness.h"

#include <platform/control/device.h>
#include <platform/control/input.h>
#include <platform/control/message_boxes.h>
#include <platform/control/pump.h>
#include <platform/control/registry.h>
#include <platform/control/screen.h>

#include <fstream>

#include "device_setup.h"
#include "leak_check.h"
#include "plain_window.h"

namespace fs = std::filesystem;
using namespace platform::control;

namespace {

using velopis_test::TextWindowProc;
using velopis_test::TypedText;

}  // namespace

void PanelTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    root_ = FreshInstalledDevice(name, DefaultsFolder());
    SetMessageBoxResponder([](const MessageBoxRecord&) { return IDOK; });
    TypedText().clear();
    textWindow_ = velopis_test::CreatePlainWindow(u"PanelTestText", TextWindowProc, 0, 0, 240, 240);
    hostWindow_ =
        velopis_test::CreatePlainWindow(u"PanelTestHost", DefWindowProcW, 0, 240, 240, 80);
    SetFocus(textWindow_);
    OpenPanel();
}

void PanelTest::TearDown() {
    ClosePanel();
    DestroyWindow(hostWindow_);
    DestroyWindow(textWindow_);
    velopis_test::ExpectNothingLeftOpen();
    ResetDevice(root_);
    fs::remove_all(root_);
}

void PanelTest::OpenPanel() {
    ASSERT_EQ(host_.OpenRegistered(CLSID_VelopisInputMethod, hostWindow_), S_OK);
    recorder_ = std::make_unique<RecordingCallback>(host_.Callback());
    host_.InputMethod()->RegisterCallback(recorder_.get());
    panel_ = GetWindow(hostWindow_, GW_CHILD);
    ASSERT_NE(panel_, nullptr);
    Pump();
}

void PanelTest::ClosePanel() {
    host_.Close();
    panel_ = nullptr;
}

namespace {
POINT ToScreen(HWND panel, POINT p) {
    ClientToScreen(panel, &p);
    return p;
}
}  // namespace

void PanelTest::PenDown(POINT p) {
    InjectPenDown(ToScreen(panel_, p));
    Pump();
}

void PanelTest::PenMove(const std::vector<POINT>& samples) {
    std::vector<POINT> fine;
    for (POINT p : samples) {
        p = ToScreen(panel_, p);
        fine.push_back({p.x * 4 + 1, p.y * 4 + 2});  // inside the pixel, as a real pen reports
    }
    InjectPenMove(ToScreen(panel_, samples.back()), fine);
    Pump();
}

void PanelTest::PenUp(POINT p) {
    InjectPenUp(ToScreen(panel_, p));
    Pump();
}

void PanelTest::Tap(POINT p) {
    PenDown(p);
    PenUp(p);
}

void PanelTest::Write(const Shape& stroke, LONG zoneOrigin, size_t perMove) {
    Shape s = stroke;
    for (POINT& p : s) p.x += zoneOrigin;
    PenDown(s.front());
    for (size_t i = 0; i < s.size(); i += perMove)
        PenMove(std::vector<POINT>(s.begin() + i, s.begin() + std::min(s.size(), i + perMove)));
    PenUp(s.back());
}

void PanelTest::Wait(uint64_t ms) {
    AdvanceClock(ms);
    Pump();
}

void PanelTest::Pump() {
    PumpUntilIdle();
}

void PanelTest::SaveDelay(DWORD ms) {
    WriteRegistryDword(HKEY_CLASSES_ROOT, SettingsKeyPath, u"Delay", ms);
}

void PanelTest::SetDelay(DWORD ms) {
    SaveDelay(ms);
    InvalidateRect(panel_, nullptr, TRUE);
    Pump();
}

void PanelTest::SetNeedUpdate() {
    WriteRegistryDword(HKEY_CLASSES_ROOT, SettingsKeyPath, u"IsNeedUpdate", 1);
}

DWORD PanelTest::NeedUpdate() {
    return ReadRegistryDword(HKEY_CLASSES_ROOT, SettingsKeyPath, u"IsNeedUpdate").value_or(99);
}

void PanelTest::WriteWorkingStrokes(const std::string& stem,
                                    const std::vector<FixturePrototype>& set) {
    std::ofstream out(root_ / "Program Files" / "Velopis" / ("trov_strokes_" + stem + ".txt"),
                      std::ios::binary);
    out << TrainStrokesText(set);
}

uint32_t PanelTest::PanelPixel(int x, int y) {
    const POINT p = ToScreen(panel_, {x, y});
    return ScreenPixel(p.x, p.y);
}

std::u16string PanelTest::Typed() {
    return TypedText();
}
