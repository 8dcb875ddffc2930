// Costs of the drawing the panel does on every paint and key press (Google Benchmark; run by
// hand: build/platform/tests/gdi/gdi_bench).
#include <benchmark/benchmark.h>
#include <platform/gdi.h>

#include <vector>

#include <platform/control/surface.h>

namespace {

struct Panel {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP views = CreateCompatibleBitmap(memory, 240, 160);
    HGDIOBJ old = SelectObject(memory, views);
    platform::gdi::Surface screen{240, 320, std::vector<uint32_t>(240 * 320, 0)};
    HDC window = platform::gdi::CreateSurfaceDC(screen, POINT{0, 240}, RECT{0, 240, 240, 320});
    ~Panel() {
        platform::gdi::ReleaseSurfaceDC(window);
        SelectObject(memory, old);
        DeleteObject(views);
        DeleteDC(memory);
    }
};

void WholeViewCopy(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) BitBlt(panel.window, 0, 0, 240, 80, panel.memory, 0, 80, SRCCOPY);
}
BENCHMARK(WholeViewCopy);

void KeyCellInvert(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) BitBlt(panel.window, 21, 21, 19, 19, panel.memory, 21, 101, DSTINVERT);
}
BENCHMARK(KeyCellInvert);

void CaseLabel(benchmark::State& state) {
    Panel panel;
    RECT box{2, 2, 240, 80};
    for (auto _ : state) DrawTextW(panel.window, u"Абв", -1, &box, DT_SINGLELINE);
}
BENCHMARK(CaseLabel);

void InkStroke(benchmark::State& state) {
    Panel panel;
    std::vector<POINT> points;
    for (int i = 0; i < 200; ++i) points.push_back(POINT{10 + i % 180, 10 + (i * 7) % 60});
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(50, 50, 50));
    HGDIOBJ old = SelectObject(panel.window, pen);
    for (auto _ : state) Polyline(panel.window, points.data(), static_cast<int>(points.size()));
    SelectObject(panel.window, old);
    DeleteObject(pen);
}
BENCHMARK(InkStroke);

}  // namespace

BENCHMARK_MAIN();
