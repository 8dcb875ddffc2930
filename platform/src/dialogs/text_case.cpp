// Letter case for the controls' upper- and lower-case styles and for product code.
#include <platform/dialog.h>

namespace {

char16_t Upper(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

char16_t Lower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

}  // namespace

DWORD CharUpperBuffW(LPWSTR text, DWORD count) {
    if (!text) return 0;
    for (DWORD i = 0; i < count; ++i) text[i] = Upper(text[i]);
    return count;
}

DWORD CharLowerBuffW(LPWSTR text, DWORD count) {
    if (!text) return 0;
    for (DWORD i = 0; i < count; ++i) text[i] = Lower(text[i]);
    return count;
}
