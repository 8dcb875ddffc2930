#include "charset/contact_sheet.h"

#include <platform/gdi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace charset_tool {

namespace {

// Maps glyphs-file coordinates of one drawing into its cell.
struct CellMapping {
    double scale = 1.0;
    int32_t fromX = 0, fromY = 0;
    int left = 0, top = 0;
    POINT Map(GlyphEntry e) const {
        return POINT{left + static_cast<LONG>(std::lround((double(e.x) - fromX) * scale)),
                     top + static_cast<LONG>(std::lround((double(e.y) - fromY) * scale))};
    }
};

CellMapping FitInto(const std::vector<std::vector<GlyphEntry>>& strokes, int left, int top) {
    CellMapping m;
    m.left = left;
    m.top = top;
    bool any = false;
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& s : strokes)
        for (const GlyphEntry& p : s) {
            if (!any) minX = maxX = p.x, minY = maxY = p.y, any = true;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    if (!any || (minX >= 0 && minY >= 0 && maxX < SheetFrameWidth && maxY < SheetFrameHeight))
        return m;
    const double w = double(maxX) - minX, h = double(maxY) - minY;
    m.scale =
        std::min(w > 0 ? (SheetFrameWidth - 1) / w : 1.0, h > 0 ? (SheetFrameHeight - 1) / h : 1.0);
    m.scale = std::min(m.scale, 1.0);
    m.fromX = minX, m.fromY = minY;
    return m;
}

}  // namespace

std::optional<SheetSize> ContactSheetSize(size_t drawings, int columns) {
    columns = std::max(1, columns);
    const size_t cells = std::max<size_t>(1, drawings);
    const size_t rows = (cells - 1) / static_cast<size_t>(columns) + 1;
    if (rows > static_cast<size_t>(std::numeric_limits<int32_t>::max() / SheetCellHeight))
        return std::nullopt;
    SheetSize size;
    size.width =
        static_cast<int>(std::min<size_t>(cells, static_cast<size_t>(columns))) * SheetCellWidth;
    size.height = static_cast<int>(rows) * SheetCellHeight;
    return size;
}

bool RenderContactSheet(const GlyphSet& set, int columns,
                        const std::function<bool(const platform::gdi::Surface& band)>& band) {
    columns = std::max(1, columns);
    const auto size = ContactSheetSize(set.Glyphs.size(), columns);
    if (!size) return false;
    platform::gdi::Surface row;
    row.width = size->width;
    row.height = SheetCellHeight;
    row.pixels.assign(static_cast<size_t>(row.width) * row.height, 0x00FFFFFFu);

    HDC dc = platform::gdi::CreateSurfaceDC(row, POINT{0, 0}, RECT{0, 0, row.width, row.height});
    HPEN ink = CreatePen(PS_SOLID, 1, SheetInkColour);
    HPEN frame = CreatePen(PS_SOLID, 1, SheetFrameColour);
    HBRUSH start = CreateSolidBrush(SheetStartColour);
    HPEN startPen = CreatePen(PS_SOLID, 1, SheetStartColour);
    HGDIOBJ oldPen = SelectObject(dc, frame);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));

    bool going = true;
    const size_t perRow = static_cast<size_t>(columns);
    size_t index = 0;
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs) {
        const int left = static_cast<int>(index % perRow) * SheetCellWidth;
        ++index;
        const int frameLeft = left + SheetFrameLeft, frameTop = SheetFrameTop;

        SelectObject(dc, frame);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, frameLeft - 1, frameTop - 1, frameLeft + SheetFrameWidth + 1,
                  frameTop + SheetFrameHeight + 1);

        std::u16string label = {*symbol++, u' ', u'#'};
        for (char c : std::to_string(index)) label += static_cast<char16_t>(c);
        RECT labelRect{left + 4, 1, left + SheetCellWidth - 2, SheetFrameTop - 2};
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &labelRect,
                  DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);

        const auto strokes = GlyphStrokes(glyph.get());
        const CellMapping mapping = FitInto(strokes, frameLeft, frameTop);
        SelectObject(dc, ink);
        for (const auto& stroke : strokes) {
            if (stroke.empty()) continue;
            std::vector<POINT> points;
            for (const GlyphEntry& p : stroke) points.push_back(mapping.Map(p));
            if (points.size() > 1) Polyline(dc, points.data(), static_cast<int>(points.size()));
            // Lines leave out their last point; draw it so every point of the stroke shows.
            SetPixel(dc, points.back().x, points.back().y, SheetInkColour);
        }
        for (const auto& stroke : strokes) {
            if (stroke.empty()) continue;
            const POINT p = mapping.Map(stroke.front());
            SelectObject(dc, startPen);
            SelectObject(dc, start);
            Ellipse(dc, p.x - 2, p.y - 2, p.x + 3, p.y + 3);
            break;
        }
        if (index % perRow == 0 || index == set.Glyphs.size()) {
            going = band(row);
            if (!going) break;
            std::fill(row.pixels.begin(), row.pixels.end(), 0x00FFFFFFu);
        }
    }
    if (set.Glyphs.empty()) going = band(row);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(ink);
    DeleteObject(frame);
    DeleteObject(start);
    DeleteObject(startPen);
    platform::gdi::ReleaseSurfaceDC(dc);
    return going;
}

}  // namespace charset_tool
