#include "panel/ink.h"

#include <algorithm>

#include "panel/panel_state.h"

void StoreGlyphEnd() {
    PanelStateRecord& p = PanelState;
    if (p.InkPos >= 0 && p.InkPos < InkBufferSize)
        p.InkBuffer[p.InkPos] = {GlyphEndMark, GlyphEndMark};
}

void AppendInk(LONG x, LONG y) {
    PanelStateRecord& p = PanelState;
    if (FreeInkRecords() <= 0) return;
    p.InkBuffer[p.InkPos++] = {x, y};
}

int32_t FreeInkRecords() {
    const int32_t free = InkBufferSize - PanelState.InkPos - 1;
    return free > 0 ? free : 0;
}

bool InkHasRoomToJoin() {
    const POINT* ink = PanelState.InkBuffer;
    int32_t length = 0;
    while (length < InkBufferSize && ink[length].x != GlyphEndMark && ink[length].y != GlyphEndMark)
        ++length;
    return InkBufferSize - 2 - length >= length;
}

int32_t FindFirstSeparator(const POINT* ink, int32_t size) {
    for (int32_t i = 0; i < size; ++i) {
        if (ink[i].x == GlyphEndMark || ink[i].y == GlyphEndMark) return -1;
        if (ink[i].x == GlyphSeparatorMark && ink[i].y == GlyphSeparatorMark) return i;
    }
    return -1;
}

void DropFirstStroke() {
    PanelStateRecord& p = PanelState;
    const int32_t separator = FindFirstSeparator(p.InkBuffer, InkBufferSize);
    if (separator < 0) return;
    int32_t end = separator;
    while (end < InkBufferSize && p.InkBuffer[end].x != GlyphEndMark &&
           p.InkBuffer[end].y != GlyphEndMark)
        ++end;
    std::copy(p.InkBuffer + separator + 1, p.InkBuffer + end, p.InkBuffer);
    p.InkPos = end - separator - 1;
    StoreGlyphEnd();
    p.ShowLaterStrokesOnly = false;  // the later strokes are all there is to show
}
