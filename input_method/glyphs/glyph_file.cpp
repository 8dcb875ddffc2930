// The glyphs file: a sequence of records "#Char " symbol, a line end, then "x,y;" per entry in
// file coordinates (a line end after every 40th), and the end entry with a line end. UTF-8 text
// through the layer's wide stream functions; no header, count or trailer.
#include <platform/file.h>

#include <cstring>

#include "glyphs/glyph_set.h"
#include "glyphs/out_of_memory.h"

namespace {

constexpr int TagBufferLength = 20;    // code units, terminator included
constexpr int SymbolBufferLength = 4;  // code units, terminator included
constexpr int EntriesPerLine = 40;

bool IsSpace(wint_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// After a bounded "%Ns" read, drops the rest of a token that did not fit, so an overlong tag or
// symbol does not spill into the next read.
void SkipRestOfToken(PFILE* file, const WCHAR* token, int bufferLength) {
    if (std::char_traits<char16_t>::length(token) < static_cast<size_t>(bufferLength - 1)) return;
    for (;;) {
        const wint_t c = fgetwc(file);
        if (c == WEOF || IsSpace(c)) return;
    }
}

}  // namespace

void GlyphSet::ReadGlyphsFile(LPCWSTR path) {
    PFILE* file = _wfopen(path, u"r+");
    if (!file) file = _wfopen(path, u"r+");
    if (!file) return;
    ReadGlyphs(file);
    fclose(file);
}

void GlyphSet::ReadGlyphs(PFILE* file) {
    fseek(file, 0, SEEK_SET);

    // One record is collected here, then copied into a block of its exact length.
    GlyphEntry record[GlyphCapacity];
    for (;;) {
        WCHAR tag[TagBufferLength] = {};
        if (fwscanf(file, u"%19s", tag) != 1) break;
        SkipRestOfToken(file, tag, TagBufferLength);
        WCHAR symbolToken[SymbolBufferLength] = {};
        if (fwscanf(file, u"%3s", symbolToken) != 1) break;
        SkipRestOfToken(file, symbolToken, SymbolBufferLength);
        const WCHAR symbol = symbolToken[0];

        // A record longer than the buffer keeps its first GlyphCapacity - 1 entries; the rest
        // of its entries are read and dropped, so the next record starts where it should.
        int count = 0;
        bool inBounds = true;
        for (;;) {
            // A number without its partner (a damaged end of file) still makes an entry; the
            // missing coordinate is 0.
            int32_t x = 0, y = 0;
            WCHAR comma = 0, semicolon = 0;
            const int converted = fwscanf(file, u"%d%c%d%c", &x, &comma, &y, &semicolon);
            if (converted <= 0) break;  // end of file, or no number where one belongs
            if (count < GlyphCapacity - 1) record[count++] = {x, y};
            inBounds = inBounds && IsGlyphEntryInBounds({x, y});
        }
        if (!inBounds) {
            if (feof(file)) break;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            if (IsGlyphSeparator(record[i]) || IsGlyphEnd(record[i])) continue;
            record[i].x = ShiftCoordinate(record[i].x, GlyphFrameLeft);
            record[i].y = ShiftCoordinate(record[i].y, GlyphFrameTop);
        }
        // The record's own end pair was read as an entry too; this second end is what every
        // reader of a block relies on, whatever the file held.
        record[count++] = GlyphEnd;

        Glyph glyph = AllocateGlyph(count);
        std::memcpy(glyph.get(), record, count * sizeof(GlyphEntry));
        WithOutOfMemoryRule([&] {
            Glyphs.push_back(std::move(glyph));
            GlyphSymbols.push_back(symbol);
            Symbols.insert(symbol);
        });
        if (feof(file)) break;
    }
}

bool GlyphSet::WriteGlyphsFile(LPCWSTR path) const {
    // A write mode of the layer writes beside the target and replaces it at fclose, so a crash or
    // a full disk before the end leaves the old file whole.
    PFILE* file = _wfopen(path, u"w+");
    if (!file) file = _wfopen(path, u"w+");
    if (!file) return false;
    fseek(file, 0, SEEK_SET);

    auto symbol = GlyphSymbols.begin();
    for (const Glyph& glyph : Glyphs) {
        fwprintf(file, u"#Char ");
        fwprintf(file, u"%c\n", *symbol++);
        const GlyphEntry* e = glyph.get();
        int counter = 0;
        for (; !IsGlyphEnd(*e); ++e) {
            ++counter;
            if (IsGlyphSeparator(*e))
                fwprintf(file, u"%d,%d;", e->x, e->y);
            else
                fwprintf(file, u"%d,%d;", ShiftCoordinate(e->x, -GlyphFrameLeft),
                         ShiftCoordinate(e->y, -GlyphFrameTop));
            if (counter % EntriesPerLine == 0) fwprintf(file, u"\n");
        }
        fwprintf(file, u"%d,%d;\n", e->x, e->y);
    }
    return fclose(file) == 0;
}
