#include "panel_mode.h"

#include <platform/control/screen.h>
#include <platform/gdi.h>

#include <array>

namespace device {
namespace {

namespace control = platform::control;

constexpr int kPanelTop = control::ScreenHeight - 80;
// The language label's rectangle on the panel, and the part of its key's cell compared (inside
// the cell's grid lines).
constexpr RECT kLabelRect{204, 63, 222, 83};
constexpr int kCellLeft = 205, kCellRight = 222, kCellTop = 61, kCellBottom = 79;
constexpr int kCellWidth = kCellRight - kCellLeft;
// A label is recognised when it differs from a drawn one in fewer pixels than this.
constexpr int kLabelTolerance = 3;

// Either byte order: only the sum of the three channels counts.
bool Dark(uint32_t colour) {
    return int(colour & 0xFF) + int((colour >> 8) & 0xFF) + int((colour >> 16) & 0xFF) < 3 * 96;
}

std::vector<bool> DrawnLabel(const char16_t* text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 240, 80);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect = kLabelRect;
    DrawTextW(dc, text, -1, &rect, DT_CENTER);
    std::vector<bool> dark;
    for (int y = kCellTop; y < kCellBottom; ++y)
        for (int x = kCellLeft; x < kCellRight; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            dark.push_back(c != CLR_INVALID && Dark(c));
        }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return dark;
}

int Differences(const std::vector<uint32_t>& screen, const std::vector<bool>& label) {
    int differences = 0;
    for (int y = kCellTop; y < kCellBottom; ++y)
        for (int x = kCellLeft; x < kCellRight; ++x) {
            const bool dark = Dark(screen[size_t(kPanelTop + y) * control::ScreenWidth + x]);
            differences += dark != label[size_t(y - kCellTop) * kCellWidth + (x - kCellLeft)];
        }
    return differences;
}

// The punctuation mark: a black square or disc over (10, 30)-(30, 50) with a grey one over
// (14, 34)-(26, 46). Ink may cross it, so most, not all, of the probes must agree.
bool PunctMarkShown(const std::vector<uint32_t>& screen) {
    auto at = [&](int x, int y) {
        return screen[size_t(kPanelTop + y) * control::ScreenWidth + x];
    };
    constexpr std::array<std::array<int, 2>, 4> grey{{{17, 40}, {23, 40}, {20, 37}, {20, 43}}};
    constexpr std::array<std::array<int, 2>, 4> black{{{12, 40}, {28, 40}, {20, 32}, {20, 48}}};
    int greys = 0, blacks = 0;
    for (auto [x, y] : grey) greys += at(x, y) == 0x808080;
    for (auto [x, y] : black) blacks += at(x, y) == 0x000000;
    return greys >= 3 && blacks >= 3;
}

}  // namespace

PanelModeReader::PanelModeReader() : latin_(DrawnLabel(u"La")), russian_(DrawnLabel(u"Ru")) {}

PanelMode PanelModeReader::Read(const std::vector<uint32_t>& screen) const {
    PanelMode mode;
    if (screen.size() != size_t(control::ScreenWidth) * control::ScreenHeight) return mode;
    const int latin = Differences(screen, latin_), russian = Differences(screen, russian_);
    if (latin >= kLabelTolerance && russian >= kLabelTolerance) return mode;
    mode.writing = true;
    mode.language = latin <= russian ? CharacterSet::Latin : CharacterSet::Russian;
    mode.punct = PunctMarkShown(screen);
    return mode;
}

}  // namespace device
