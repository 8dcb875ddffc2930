#include "editors/stroke_buffer.h"

GlyphEntry* StrokeBuffer = nullptr;
GlyphEntry* DrawEnd = nullptr;

namespace {
Glyph Buffer;  // owns what StrokeBuffer points at
}

void AllocateStrokeBuffer() {
    FreeStrokeBuffer();
    Buffer = AllocateGlyph(GlyphCapacity);
    StrokeBuffer = Buffer.get();
    StrokeBuffer[0] = GlyphEnd;
    DrawEnd = StrokeBuffer;
}

void FreeStrokeBuffer() {
    Buffer.reset();
    StrokeBuffer = nullptr;
    DrawEnd = nullptr;
}
