// What the guide card and practice mode cost: the UI thread's look at each frame (the panel's mode
// read from the screen, the files' stamps), and on the web server's threads the card of the
// default Latin set and the practice answer for one written character.
//
//   build/device/guide_bench
#include <benchmark/benchmark.h>
#include <platform/control/device.h>
#include <platform/control/pump.h>
#include <platform/control/screen.h>
#include <platform/host.h>
#include <platform/window.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "guide_service.h"
#include "install/install.h"
#include "settings/class_id.h"

namespace {

namespace control = platform::control;

// A device with the default sets installed and the panel docked at the bottom of the screen.
struct Device {
    std::filesystem::path root;
    platform::InputPanelHost host;
    Device() {
        root = std::filesystem::temp_directory_path() /
               ("velopis-guide-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        control::ResetDevice(root);
        InstallVelopis(VELOPIS_DEVICE_MODULE, VELOPIS_DEVICE_DEFAULTS);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"GuideBenchSip";
        RegisterClassW(&wc);
        HWND sip = CreateWindowExW(0, u"GuideBenchSip", u"", WS_POPUP | WS_VISIBLE, 0, 240, 240, 80,
                                   nullptr, nullptr, nullptr, nullptr);
        host.OpenRegistered(CLSID_VelopisInputMethod, sip);
        control::PumpUntilIdle();
    }
    ~Device() {
        host.Close();
        std::filesystem::remove_all(root);
    }
};

void BM_LookAtFrame(benchmark::State& state) {
    Device d;
    device::GuideService guide;
    const std::vector<uint32_t> pixels = control::ScreenPixels();
    for (auto _ : state) guide.OnScreen(pixels);
}
BENCHMARK(BM_LookAtFrame)->Unit(benchmark::kMicrosecond);

// Paid on the UI thread once after a glyphs file changed (an edit, a restore): the file read again
// through the product's reader and checked.
void BM_ReadChangedLatinFile(benchmark::State& state) {
    Device d;
    const LPCWSTR path = u"\\Program Files\\Velopis\\trov_glyphs_eng.txt";
    std::ifstream in(*control::HostPath(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t samples = 0;
    for (auto _ : state) samples = device::ReadSetDrawings(path, bytes, false).samples.size();
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_ReadChangedLatinFile)->Unit(benchmark::kMillisecond);

void BM_LatinCard(benchmark::State& state) {
    Device d;
    device::GuideService guide;
    const std::vector<uint32_t> pixels = control::ScreenPixels();
    size_t bytes = 0;
    for (auto _ : state) {
        // The card is cached until it changes; a look in the digits zone and back makes it anew.
        state.PauseTiming();
        guide.OnPen({device::PenAction::Down, 0, {150, 280}, {}});
        guide.OnPen({device::PenAction::Up, 0, {150, 280}, {}});
        guide.OnScreen(pixels);
        guide.Guide("");
        guide.OnPen({device::PenAction::Down, 0, {50, 280}, {}});
        guide.OnPen({device::PenAction::Up, 0, {50, 280}, {}});
        state.ResumeTiming();
        bytes = guide.Guide("").body.size();
    }
    state.counters["json_bytes"] = double(bytes);
}
BENCHMARK(BM_LatinCard)->Unit(benchmark::kMillisecond);

void BM_PracticeAnswer(benchmark::State& state) {
    Device d;
    device::GuideService guide;
    guide.OnScreen(control::ScreenPixels());
    std::vector<device::PenSample> c;
    for (int i = 0; i <= 40; ++i) {
        const double a = (-40 - 280.0 * i / 40) * 3.14159265 / 180;
        c.push_back({50 + 17 * std::cos(a), 278 + 24 * std::sin(a)});
    }
    for (auto _ : state) {
        state.PauseTiming();
        guide.OnPen({device::PenAction::Down, 0, c.front(), {}});
        guide.OnPen({device::PenAction::Move, 0, c.back(), c});
        guide.OnPen({device::PenAction::Up, 0, c.back(), {}});
        state.ResumeTiming();
        benchmark::DoNotOptimize(guide.Practice("").body.size());
    }
}
BENCHMARK(BM_PracticeAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
