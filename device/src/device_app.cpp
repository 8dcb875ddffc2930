#include "device_app.h"

#include <install/install.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/control/pump.h>
#include <platform/control/screen.h>
#include <platform/control/sip.h>
#include <platform/file.h>
#include <platform/gdi.h>
#include <platform/host.h>
#include <platform/registry.h>
#include <platform/window.h>
#include <settings/charsets.h>
#include <settings/class_id.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>

#include "device_loop.h"
#include "frame_channel.h"
#include "guide_service.h"
#include "notes_app.h"
#include "pen_queue.h"
#include "web_server.h"

namespace device {
namespace {

namespace control = platform::control;

constexpr int kPanelHeight = 80;
std::atomic<bool> g_stop{false};

extern "C" void OnStopSignal(int) {
    g_stop = true;
}

// Whether the input-panel host can find the panel: its class names a module.
bool PanelRegistered() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, ServerKeyPath, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Installs Velopis on a device root that has never had it, and brings the module of an
// installed one up to the build (the character sets and settings the user made stay).
bool PrepareDevice(const DeviceOptions& options) {
    if (GetFileAttributesW(ModulePath) == INVALID_FILE_ATTRIBUTES || !PanelRegistered()) {
        InstallResult r = InstallVelopis(options.module, options.defaults);
        if (!r.ok) std::cerr << "velopis-device: installation failed: " << r.error << "\n";
        return r.ok;
    }
    const std::string failed = InstallFile(options.module, ModulePath);
    if (!failed.empty())
        std::cerr << "velopis-device: cannot update the panel module: " << failed << "\n";
    return failed.empty();
}

// A plain top-level window that the input-panel host docks the panel into. It stays above the
// application and its dialogs, as the handheld's input panel does.
HWND CreateSipWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = u"VelopisSipHost";
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, u"VelopisSipHost", u"Input panel",
                           WS_POPUP | WS_VISIBLE, 0, control::ScreenHeight - kPanelHeight,
                           control::ScreenWidth, kPanelHeight, nullptr, nullptr, nullptr, nullptr);
}

std::u16string ForegroundCaption() {
    HWND front = GetForegroundWindow();
    if (!front) return {};
    std::u16string caption(size_t(std::max(0, GetWindowTextLengthW(front))), u'\0');
    caption.resize(
        size_t(std::max(0, GetWindowTextW(front, caption.data(), int(caption.size()) + 1))));
    return caption;
}

}  // namespace

int RunDevice(const DeviceOptions& options, const std::function<void(const std::string&)>& ready) {
    control::ResetDevice(options.root);
    // Writers killed mid-write (a device or an installer) left their temporary files behind.
    control::RemoveLeftoverTemporaries();
    control::UseRealTimeClock();
    if (!PrepareDevice(options)) return 1;

    platform::InputPanelHost host;
    HWND sip = nullptr;
    // The settings dialogs have the screen to themselves but for the input panel they ask for
    // (the add-symbol field); once they have closed the panel is back.
    auto show_panel = [&](bool show) {
        ShowWindow(sip, show ? SW_SHOWNA : SW_HIDE);
        if (IInputMethod* im = host.InputMethod()) show ? im->Showing() : im->Hiding();
    };
    NotesApp notes(nullptr, RECT{0, 0, control::ScreenWidth, control::ScreenHeight - kPanelHeight},
                   [&] {
                       IInputMethod* im = host.InputMethod();
                       if (!im) return;
                       show_panel(false);
                       im->UserOptionsDlg(notes.window());
                       show_panel(true);
                       SetFocus(notes.window());
                   });
    sip = CreateSipWindow();
    control::SetSipHandler([&](const control::SipRequest& request) {
        if (request.state == SIP_UP) show_panel(true);
        if (request.state == SIP_DOWN) show_panel(false);
    });
    HRESULT opened = host.OpenRegistered(CLSID_VelopisInputMethod, sip);
    if (FAILED(opened)) {
        std::cerr << "velopis-device: the input panel did not load (" << std::hex << opened
                  << ")\n";
        return 1;
    }
    SetFocus(notes.window());

    FrameChannel frames;
    PenQueue pens;
    GuideService guide;
    WebServer server({options.listen_host, options.port, options.page_dir,
                      [&](httplib::Server& s) { guide.InstallRoutes(s); }},
                     frames, pens);
    if (!server.Start()) {
        std::cerr << "velopis-device: cannot listen on " << options.listen_host << ":"
                  << options.port << "\n";
        return 1;
    }

    // Runs on the UI thread when its loop has run dry: publishes the screen if it changed since
    // the last frame.
    std::vector<uint32_t> last_pixels;
    auto publish_if_changed = [&] {
        std::vector<uint32_t> pixels = control::ScreenPixels();
        guide.OnScreen(pixels);
        if (pixels == last_pixels) return;
        last_pixels = std::move(pixels);
        frames.Publish(control::ScreenPng(), notes.text(), ForegroundCaption());
    };
    control::PumpUntilIdle();
    publish_if_changed();

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    DeviceLoop loop(pens, publish_if_changed, [&](const PenEvent& e) { guide.OnPen(e); });
    loop.Install(g_stop);

    std::string address =
        "http://" +
        (options.listen_host.find(':') != std::string::npos ? "[" + options.listen_host + "]"
                                                            : options.listen_host) +
        ":" + std::to_string(server.port()) + "/";
    // While this file names the running device, the desktop sees the handheld as connected.
    control::MarkDeviceRunning(options.root);
    ready(address);
    int status = control::RunMessageLoop();
    control::ClearDeviceRunning(options.root);
    control::SetIdleHandler({});
    server.Stop();
    host.Close();
    return status;
}

}  // namespace device
