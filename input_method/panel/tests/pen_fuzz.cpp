// Pen input the panel never expects: downs, moves and ups in any order at any 16-bit position,
// with or without buffered samples, key taps, timers, reloads and Deselect/Select in between.
// The panel must neither crash nor write outside its buffers.
#include <platform/control/clock.h>
#include <platform/control/input.h>
#include <platform/control/message_boxes.h>
#include <platform/control/pump.h>
#include <platform/control/registry.h>
#include <platform/host.h>
#include <platform/windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device_setup.h"
#include "plain_window.h"
#include "recording_callback.h"
#include "settings/class_id.h"

using namespace platform::control;

namespace {

struct Panel {
    platform::InputPanelHost host;
    RecordingCallback callback;
    HWND hostWindow = nullptr;
    HWND window = nullptr;

    Panel() {
        if (!InstallOnFreshDevice(ScratchFolder() / "fuzz").empty()) __builtin_trap();
        SetMessageBoxResponder([](const MessageBoxRecord&) { return IDOK; });
        hostWindow = velopis_test::CreatePlainWindow(u"FuzzHost", DefWindowProcW, 0, 240, 240, 80);
        Open();
    }
    void Open() {
        if (host.OpenRegistered(CLSID_VelopisInputMethod, hostWindow) != S_OK) __builtin_trap();
        host.InputMethod()->RegisterCallback(&callback);
        window = GetWindow(hostWindow, GW_CHILD);
    }
};

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Panel panel;
    Reader in{data, size};
    int operations = 0;
    while (in.more() && ++operations < 200) {
        const uint8_t op = in.byte() % 9;
        const LPARAM at = MAKELPARAM(in.word(), in.word());
        switch (op) {
            case 0:
                SendMessageW(panel.window, WM_LBUTTONDOWN, MK_LBUTTON, at);
                break;
            case 1:
                SendMessageW(panel.window, WM_MOUSEMOVE, MK_LBUTTON, at);
                break;
            case 2:
                SendMessageW(panel.window, WM_LBUTTONUP, 0, at);
                break;
            case 3: {  // the touch screen: a pen-down on the panel and buffered samples
                const POINT p = {LONG(in.byte() % 240), LONG(240 + in.byte() % 80)};
                InjectPenDown(p);
                std::vector<POINT> samples(in.byte() % 40);
                for (POINT& s : samples) s = {LONG(int16_t(in.word())), LONG(int16_t(in.word()))};
                InjectPenMove(p, samples);
                break;
            }
            case 4:
                InjectPenUp({LONG(in.byte() % 240), LONG(240 + in.byte() % 80)});
                break;
            case 5:
                AdvanceClock(in.byte() * 4);
                break;
            case 6:
                WriteRegistryDword(HKEY_CLASSES_ROOT, SettingsKeyPath,
                                   in.byte() % 2 ? u"IsNeedUpdate" : u"Delay", in.word());
                InvalidateRect(panel.window, nullptr, TRUE);
                break;
            case 7:
                SendMessageW(panel.window, WM_TIMER, 1002, 0);
                break;
            case 8:  // Deselect and Select again, with the timer possibly running
                panel.host.Close();
                AdvanceClock(500);
                PumpUntilIdle();
                panel.Open();
                break;
        }
        PumpUntilIdle();
    }
    panel.callback.events.clear();
    return 0;
}
