// Text: fonts as objects, measuring, and drawing runs of glyphs into a DC.
#include <platform/control/inspection.h>
#include <algorithm>
#include <string>
#include <vector>

#include "fonts.h"
#include "painter.h"

using namespace platform::gdi;

namespace {

// One line of text ready to measure or draw: prefix marks resolved, the underlined index kept.
struct Line {
    std::u16string text;
    int underline = -1;
};

struct TextStyle {
    const Font& font;
    const FontMetrics& metrics;
    bool expand_tabs = false;
};

// Tab stops lie every eight average characters from the start of the run; without expansion a
// tab is as wide as a space.
int AdvanceOf(const TextStyle& style, char16_t ch, int offset) {
    if (ch == u'\t') {
        if (style.expand_tabs) {
            int stop = std::max(1, 8 * style.metrics.average_width);
            return (offset / stop + 1) * stop - offset;
        }
        ch = u' ';
    }
    const Glyph* glyph = GlyphOf(style.font, ch);
    return glyph ? glyph->advance : 0;
}

int Measure(const TextStyle& style, const char16_t* text, size_t count, const INT* advances) {
    int width = 0;
    for (size_t i = 0; i < count; ++i)
        width += advances ? advances[i] : AdvanceOf(style, text[i], width);
    return width;
}

int CellHeight(const FontMetrics& m) {
    return m.ascent + m.descent;
}

// Draws a run with the top of its cell at (x, y); the background is filled first when opaque.
void DrawRun(Painter& painter, const Dc& dc, const TextStyle& style, int64_t x, int64_t y,
             const char16_t* text, size_t count, const INT* advances, int underline) {
    if (painter.Empty()) return;
    const uint32_t ink = ToRgb(dc.text_colour);
    const int width = Measure(style, text, count, advances);
    if (dc.bk_mode == OPAQUE) {
        painter.Fill(x, y, x + width, y + CellHeight(style.metrics), ToRgb(dc.bk_colour));
    }
    const int64_t baseline = y + style.metrics.ascent;
    int offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const int advance = advances ? advances[i] : AdvanceOf(style, text[i], offset);
        const int64_t pen = x + offset;
        const Glyph* glyph = text[i] == u'\t' ? nullptr : GlyphOf(style.font, text[i]);
        if (glyph) {
            for (int row = 0; row < glyph->rows; ++row) {
                for (int column = 0; column < glyph->width; ++column) {
                    if (!glyph->bits[row * glyph->width + column]) continue;
                    painter.Plot(pen + glyph->left + column, baseline - glyph->top + row, ink);
                }
            }
        }
        if (static_cast<int>(i) == underline)
            painter.Fill(pen, baseline + 1, pen + advance, baseline + 2, ink);
        offset += advance;
    }
}

// Removes prefix marks: "&x" underlines x, "&&" is one "&", a lone "&" at the end is dropped.
Line ResolvePrefix(const std::u16string& text, bool prefixes) {
    Line line;
    if (!prefixes) {
        line.text = text;
        return line;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            line.text += text[i];
            continue;
        }
        if (++i >= text.size()) break;
        if (text[i] != u'&') line.underline = static_cast<int>(line.text.size());
        line.text += text[i];
    }
    return line;
}

// Greedy breaking at spaces; a word wider than the width keeps a line of its own.
std::vector<std::u16string> BreakWords(const TextStyle& style, const std::u16string& text,
                                       int width) {
    std::vector<std::u16string> lines;
    std::u16string current;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(u' ', i);
        if (end == std::u16string::npos) end = text.size();
        std::u16string word = text.substr(i, end - i);
        std::u16string candidate = current.empty() ? word : current + u' ' + word;
        if (!current.empty() &&
            Measure(style, candidate.data(), candidate.size(), nullptr) > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        i = end + 1;
    }
    if (!current.empty() || lines.empty()) lines.push_back(current);
    return lines;
}

// Centring rounds towards the top-left, also when the text is larger than its box.
int HalfDown(int spare) {
    return spare >= 0 ? spare / 2 : (spare - 1) / 2;
}

size_t Length(LPCWSTR text, int count) {
    if (count >= 0) return static_cast<size_t>(count);
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* request) {
    if (!request) return nullptr;
    return AddObject(FontFor(*request));
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, SIZE* size) {
    Dc* dc = FindDc(handle);
    if (!dc || !size || (!text && count != 0) || count < 0) return FALSE;
    const Font& font = DcFont(*dc);
    const FontMetrics* metrics = MetricsOf(font);
    if (!metrics) return FALSE;
    TextStyle style{font, *metrics};
    size->cx = Measure(style, text, static_cast<size_t>(count), nullptr);
    size->cy = CellHeight(*metrics);
    return TRUE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* out) {
    Dc* dc = FindDc(handle);
    if (!dc || !out) return FALSE;
    const Font& font = DcFont(*dc);
    const FontMetrics* m = MetricsOf(font);
    if (!m) return FALSE;
    TEXTMETRICW tm{};
    tm.tmHeight = CellHeight(*m);
    tm.tmAscent = m->ascent;
    tm.tmDescent = m->descent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.em);
    tm.tmAveCharWidth = m->average_width;
    tm.tmMaxCharWidth = m->max_width;
    tm.tmWeight = font.bold ? FW_BOLD : FW_NORMAL;
    *out = tm;
    return TRUE;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* advances) {
    Dc* dc = FindDc(handle);
    if (!dc || (!text && count != 0)) return FALSE;
    const Font& font = DcFont(*dc);
    const FontMetrics* metrics = MetricsOf(font);
    if (!metrics) return FALSE;
    Painter painter(*dc);
    if (rect && (options & ETO_OPAQUE)) {
        painter.Fill(rect->left, rect->top, rect->right, rect->bottom, ToRgb(dc->bk_colour));
    }
    if (rect && (options & ETO_CLIPPED)) painter.ClipTo(*rect);
    TextStyle style{font, *metrics};
    DrawRun(painter, *dc, style, x, y, text, count, advances, -1);
    return TRUE;
}

int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    Dc* dc = FindDc(handle);
    if (!dc || !text || !rect) return 0;
    const Font& font = DcFont(*dc);
    const FontMetrics* metrics = MetricsOf(font);
    if (!metrics) return 0;
    TextStyle style{font, *metrics, (format & DT_EXPANDTABS) != 0};
    const std::u16string all(text, Length(text, count));
    const bool prefixes = !(format & DT_NOPREFIX);
    const int rect_width = rect->right - rect->left;

    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        std::u16string flat;
        for (char16_t ch : all) {
            if (ch != u'\r' && ch != u'\n') flat += ch;
        }
        lines.push_back(ResolvePrefix(flat, prefixes));
    } else {
        size_t start = 0;
        while (true) {
            size_t end = all.find(u'\n', start);
            std::u16string piece =
                all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
            if (!piece.empty() && piece.back() == u'\r') piece.pop_back();
            Line resolved = ResolvePrefix(piece, prefixes);
            if (format & DT_WORDBREAK) {
                // The underline follows its character only when the paragraph stays one line.
                auto broken = BreakWords(style, resolved.text, rect_width);
                for (auto& part : broken)
                    lines.push_back(Line{part, broken.size() == 1 ? resolved.underline : -1});
            } else {
                lines.push_back(resolved);
            }
            if (end == std::u16string::npos) break;
            start = end + 1;
        }
    }

    const int line_height = CellHeight(*metrics);
    const int total_height = line_height * static_cast<int>(lines.size());
    std::vector<int> widths;
    int widest = 0;
    for (const Line& line : lines) {
        widths.push_back(Measure(style, line.text.data(), line.text.size(), nullptr));
        widest = std::max(widest, widths.back());
    }

    if (format & DT_CALCRECT) {
        if (format & DT_WORDBREAK && !(format & DT_SINGLELINE)) {
            rect->right = std::max<LONG>(rect->right, rect->left + widest);
        } else {
            rect->right = rect->left + widest;
        }
        rect->bottom = rect->top + total_height;
        return total_height;
    }

    // Vertical placement applies to a single line only, as it does on the handheld.
    int top_offset = 0;
    if (format & DT_SINGLELINE) {
        const int rect_height = rect->bottom - rect->top;
        if (format & DT_VCENTER) top_offset = HalfDown(rect_height - line_height);
        if (format & DT_BOTTOM) top_offset = rect_height - line_height;
    }

    Painter painter(*dc);
    if (!(format & DT_NOCLIP)) painter.ClipTo(*rect);
    for (size_t i = 0; i < lines.size(); ++i) {
        int64_t x = rect->left;
        int spare = rect_width - widths[i];
        if (format & DT_CENTER)
            x += HalfDown(spare);
        else if (format & DT_RIGHT)
            x += spare;
        int64_t y = int64_t{rect->top} + top_offset + static_cast<int64_t>(i) * line_height;
        DrawRun(painter, *dc, style, x, y, lines[i].text.data(), lines[i].text.size(), nullptr,
                lines[i].underline);
    }
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE)
               ? top_offset + total_height
               : total_height;
}
