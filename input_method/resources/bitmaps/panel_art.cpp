#include "panel_art.h"

#include <stdexcept>

#include "panel/key_table.h"
#include "panel/panel_geometry.h"

namespace art {

namespace {

void Label(Canvas& c, Font& f, std::u16string_view text, int x0, int y0, int x1, int y1,
           Colour colour = Black) {
    if (!c.text_centred(f, text, x0, y0, x1, y1, colour))
        throw std::runtime_error("the font has no glyph for a key label");
}

// "@" and "$" over a small star: the icon of the key that switches the views.
void ViewSwitchIcon(Canvas& c, Font& small, int x0, int y0, int x1, int y1) {
    Label(c, small, u"@$", x0, y0, x1, y0 + 9);
    const int cx = (x0 + x1) / 2, cy = y1 - 4;
    c.polygon({cx, cy - 4, cx + 1, cy - 1, cx + 4, cy - 1, cx + 2, cy + 1, cx + 3, cy + 4,
               cx, cy + 2, cx - 3, cy + 4, cx - 2, cy + 1, cx - 4, cy - 1, cx - 1, cy - 1},
              Black);
}

void DrawWritingHalf(Canvas& c, Font& label, Font& small) {
    c.fill(0, 0, 239, 79, White);
    // The boundary between the letters zone and the digits zone, marked on both edges.
    c.vline(DigitsZoneLeft, 0, 5, Black);
    c.vline(DigitsZoneLeft, 74, 79, Black);
    Label(c, label, u"123", 172, 2, 199, 13, Grey);

    // The button column: a one-pixel black grid over rows of 20 pixels.
    const int left = 204, mid = 222, right = 239;
    c.vline(left, 0, 79, Black);
    c.vline(right, 0, 79, Black);
    c.vline(mid, RowBounds[1], 79, Black);
    for (int i = 0; i <= KeyRowCount; ++i) c.hline(left, right, RowBounds[i], Black);

    // Row 0: backspace, an arrow over the whole row.
    c.polygon({208, 10, 217, 3, 217, 18}, Black);
    c.fill(217, 8, 234, 12, Black);
    // Row 1: left and right.
    c.polygon({207, 30, 214, 23, 214, 38}, Black);
    c.fill(214, 28, 219, 32, Black);
    c.polygon({236, 30, 229, 23, 229, 38}, Black);
    c.fill(225, 28, 229, 32, Black);
    // Row 2: Enter (a hooked arrow) and space.
    c.fill(216, 44, 218, 53, Black);
    c.fill(212, 51, 218, 53, Black);
    c.polygon({207, 52, 213, 46, 213, 59}, Black);
    Label(c, small, u"spc", mid + 1, 41, right - 1, 59);
    // Row 3: the language label is drawn at run time; then the view switch.
    ViewSwitchIcon(c, small, mid + 2, 62, right - 2, 78);
}

void DrawKeyboardHalf(Canvas& c, Font& label, Font& small) {
    const int top = KeyboardViewTop;
    c.fill(0, top, 239, top + 79, White);
    for (int i = 0; i <= KeyRowCount; ++i) c.hline(0, 239, top + RowBounds[i], Black);
    for (int col = 0; col <= 11; ++col) c.vline(col * 20, top, top + 79, Black);
    c.vline(239, top, top + 79, Black);

    const KeyRecord(&rows)[KeyRowCount][KeyRowCapacity] = KeyTable[KeyboardView];
    for (int r = 0; r < KeyRowCount; ++r) {
        const int y0 = top + RowBounds[r] + 1, y1 = top + RowBounds[r + 1] - 1;
        for (int k = 0; rows[r][k].Vk != KeyRowEnd; ++k) {
            const KeyRecord& key = rows[r][k];
            const int x0 = key.Left + 1, x1 = rows[r][k + 1].Left - 1;
            if (key.Vk == ViewSwitchVk) {
                ViewSwitchIcon(c, small, x0 + 1, y0 + 1, x1 - 1, y1);
                c.invert(x0, y0, x1, y1);
            } else if (key.Char == 0x0009) {
                Label(c, label, u"\u21E5", x0, y0, x1, y1);  // tab: an arrow to a bar
            } else {
                const char16_t text[1] = {char16_t(key.Char)};
                Label(c, label, std::u16string_view(text, 1), x0, y0, x1, y1);
            }
        }
    }
}

// A stylus writing a stroke: the host's image of the panel.
void Stylus(Canvas& c) {
    c.line(3, 12, 12, 3, Black);
    c.line(4, 13, 13, 4, Black);
    c.line(3, 13, 4, 13, Black);
    c.line(5, 12, 12, 5, Yellow);
    c.line(12, 3, 14, 5, Black);
    c.line(2, 14, 3, 13, Black);
}

}  // namespace

Canvas DrawPanelBitmap(const std::string& font_path) {
    Font label(font_path, 12);
    Font small(font_path, 9);
    Canvas c(240, 160, White);
    DrawWritingHalf(c, label, small);
    DrawKeyboardHalf(c, label, small);
    return c;
}

Canvas DrawWideImage() {
    Canvas c(32, 16, Silver);
    Stylus(c);
    // The ink of a short written stroke beside the stylus.
    c.line(17, 11, 20, 5, Navy);
    c.line(20, 5, 23, 11, Navy);
    c.line(23, 11, 26, 5, Navy);
    c.line(26, 5, 29, 11, Navy);
    return c;
}

Canvas DrawNarrowImage() {
    Canvas c(16, 16, Silver);
    Stylus(c);
    return c;
}

}  // namespace art
