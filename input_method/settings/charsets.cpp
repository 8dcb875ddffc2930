#include "settings/charsets.h"

const CharsetEntry CharsetTable[CharsetTableSize] = {
    {u"Русский", u"\\Program Files\\Velopis\\__trov_strokes_rus.txt",
     u"\\Program Files\\Velopis\\__trov_glyphs_rus.txt",
     u"\\Program Files\\Velopis\\trov_strokes_rus.txt",
     u"\\Program Files\\Velopis\\trov_glyphs_rus.txt", Russian},
    {u"Английский", u"\\Program Files\\Velopis\\__trov_strokes_eng.txt",
     u"\\Program Files\\Velopis\\__trov_glyphs_eng.txt",
     u"\\Program Files\\Velopis\\trov_strokes_eng.txt",
     u"\\Program Files\\Velopis\\trov_glyphs_eng.txt", Latin},
    {u"Численный", u"\\Program Files\\Velopis\\__trov_strokes_nums.txt",
     u"\\Program Files\\Velopis\\__trov_glyphs_nums.txt",
     u"\\Program Files\\Velopis\\trov_strokes_nums.txt",
     u"\\Program Files\\Velopis\\trov_glyphs_nums.txt", Number},
    {u"Символьный", u"\\Program Files\\Velopis\\__trov_strokes_punct.txt",
     u"\\Program Files\\Velopis\\__trov_glyphs_punct.txt",
     u"\\Program Files\\Velopis\\trov_strokes_punct.txt",
     u"\\Program Files\\Velopis\\trov_glyphs_punct.txt", Punct},
};

const LPCWSTR HardCoreStrokesFile = u"\\Program Files\\Velopis\\trov_strokes_hard.txt";
const LPCWSTR HardCoreGlyphsFile = u"\\Program Files\\Velopis\\trov_glyphs_hard.txt";
const LPCWSTR HardCoreDefaultStrokesFile = u"\\Program Files\\Velopis\\__trov_strokes_hard.txt";
const LPCWSTR HardCoreDefaultGlyphsFile = u"\\Program Files\\Velopis\\__trov_glyphs_hard.txt";

const LPCWSTR InstallFolder = u"\\Program Files\\Velopis";
const LPCWSTR ModulePath = u"\\Program Files\\Velopis\\Velopis.dll";

int32_t CurrentEditCharset = -1;

int32_t FindCharsetByName(LPCWSTR name) {
    if (!name) return -1;
    for (int32_t i = 0; i < CharsetTableSize; ++i) {
        const WCHAR* a = CharsetTable[i].Name;
        const WCHAR* b = name;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return i;
    }
    return -1;
}
