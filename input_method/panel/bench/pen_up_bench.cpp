// The cost of recognising and sending a character: from a writing pen-up to the last
// SendCharEvents of the character (and, as a counter, to the end of the paint that follows it),
// and one pen move message with 8 buffered samples. The panel
// is the installed library, opened through the layer's host, as on the device.
#include <benchmark/benchmark.h>
#include <platform/control/clock.h>
#include <platform/control/input.h>
#include <platform/control/pump.h>
#include <platform/host.h>
#include <platform/windows.h>

#include <chrono>
#include <cstdio>

#include "device_setup.h"
#include "fixture_sets.h"
#include "glyphs/glyph_set.h"
#include "plain_window.h"
#include "settings/class_id.h"

using namespace platform::control;
using Clock = std::chrono::steady_clock;

namespace {

// Notes the time of every character the panel sends.
class TimingCallback final : public IIMCallback {
  public:
    Clock::time_point lastCharacter;
    int characters = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SendCharEvents(UINT, KEY_STATE_FLAGS, UINT, const KEY_STATE_FLAGS*,
                                             const UINT*) override {
        lastCharacter = Clock::now();
        ++characters;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SendString(LPCWSTR, DWORD) override { return S_OK; }
};

// An installed device with the shipped default sets and the panel open.
struct OpenPanel {
    platform::InputPanelHost host;
    TimingCallback callback;
    HWND panel = nullptr;
    bool ok = false;

    OpenPanel() {
        const std::string error =
            InstallOnFreshDevice(ScratchFolder() / "bench", VELOPIS_DEFAULT_SETS_DIR);
        if (!error.empty()) {
            std::fprintf(stderr, "install failed: %s\n", error.c_str());
            return;
        }
        HWND hostWindow =
            velopis_test::CreatePlainWindow(u"BenchHost", DefWindowProcW, 0, 240, 240, 80);
        if (host.OpenRegistered(CLSID_VelopisInputMethod, hostWindow) != S_OK) return;
        host.InputMethod()->RegisterCallback(&callback);
        panel = GetWindow(hostWindow, GW_CHILD);
        PumpUntilIdle();
        ok = panel != nullptr;
    }
    POINT Screen(POINT p) {
        ClientToScreen(panel, &p);
        return p;
    }
    // Pen down and the stroke's moves, 8 samples each.
    void Draw(const Shape& s) {
        InjectPenDown(Screen(s.front()));
        PumpUntilIdle();
        for (size_t i = 0; i < s.size(); i += 8) {
            std::vector<POINT> samples;
            for (size_t k = i; k < std::min(s.size(), i + 8); ++k) {
                const POINT p = Screen(s[k]);
                samples.push_back({p.x * 4, p.y * 4});
            }
            InjectPenMove(Screen(s[std::min(s.size(), i + 8) - 1]), samples);
            PumpUntilIdle();
        }
    }
};

// The first drawn sample of the Latin "a" in the shipped glyphs, as the pen would write it.
Shape LatinA() {
    GlyphSet set;
    set.ReadGlyphsFile(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt");
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs) {
        if (*symbol++ != u'a') continue;
        Shape s;
        for (const GlyphEntry* e = glyph.get(); !IsGlyphEnd(*e) && !IsGlyphSeparator(*e); ++e)
            s.push_back({e->x - 10, e->y - 30});
        return s;
    }
    return {};
}

void BM_PenUpToLastCharacter(benchmark::State& state) {
    OpenPanel panel;
    if (!panel.ok) {
        state.SkipWithError("the panel did not open");
        return;
    }
    const Shape stroke = LatinA();
    if (stroke.empty()) {
        state.SkipWithError("no sample of \"a\" in the shipped glyphs");
        return;
    }
    double untilPainted = 0;  // seconds, over all iterations
    for (auto _ : state) {
        AdvanceClock(1000);  // past the delay: a new character
        PumpUntilIdle();
        panel.Draw(stroke);
        const int before = panel.callback.characters;
        InjectPenUp(panel.Screen(stroke.back()));
        const auto start = Clock::now();
        PumpUntilIdle();
        const auto idle = Clock::now();
        if (panel.callback.characters == before) {
            state.SkipWithError("the stroke sent no character");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(panel.callback.lastCharacter - start).count());
        untilPainted += std::chrono::duration<double>(idle - start).count();
    }
    // The whole pen-up, the paint that follows the character included.
    state.counters["until_painted_us"] =
        benchmark::Counter(untilPainted * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PenUpToLastCharacter)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PenMoveWithEightSamples(benchmark::State& state) {
    OpenPanel panel;
    if (!panel.ok) {
        state.SkipWithError("the panel did not open");
        return;
    }
    const POINT start = panel.Screen({50, 10});
    int moves = 0;
    InjectPenDown(start);
    PumpUntilIdle();
    for (auto _ : state) {
        if (++moves == 300) {  // keep the stroke well inside the ink buffer
            state.PauseTiming();
            InjectPenUp(start);
            AdvanceClock(1000);
            PumpUntilIdle();
            InjectPenDown(start);
            PumpUntilIdle();
            moves = 0;
            state.ResumeTiming();
        }
        std::vector<POINT> samples;
        for (int k = 0; k < 8; ++k)
            samples.push_back({start.x * 4 + (moves % 2 ? k : 8 - k) * 4, (start.y + k) * 4});
        InjectPenMove(panel.Screen({50, 17}), samples);
        PumpUntilIdle();
    }
}
BENCHMARK(BM_PenMoveWithEightSamples)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
