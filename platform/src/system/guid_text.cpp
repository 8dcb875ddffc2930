#include <cstdio>

#include "platform/com.h"

namespace platform {
namespace {

int HexDigit(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

void GuidToString(REFGUID g, WCHAR (&text)[39]) {
    char narrow[40];
    std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    for (int i = 0; i < 39; ++i) text[i] = static_cast<WCHAR>(narrow[i]);
}

bool GuidFromString(LPCWSTR text, GUID* guid) {
    if (text == nullptr || guid == nullptr) return false;
    // Positions of the 32 hex digits between the braces and dashes of the 38-character form.
    static const char layout[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    BYTE digits[32];
    int n = 0;
    for (int i = 0; i < 38; ++i) {
        if (text[i] == 0) return false;
        if (layout[i] == 'x') {
            const int d = HexDigit(text[i]);
            if (d < 0) return false;
            digits[n++] = static_cast<BYTE>(d);
        } else if (text[i] != static_cast<WCHAR>(layout[i])) {
            return false;
        }
    }
    if (text[38] != 0) return false;
    const auto take = [&](int from, int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) v = v * 16 + digits[from + i];
        return v;
    };
    guid->Data1 = take(0, 8);
    guid->Data2 = static_cast<uint16_t>(take(8, 4));
    guid->Data3 = static_cast<uint16_t>(take(12, 4));
    for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<uint8_t>(take(16 + 2 * i, 2));
    return true;
}

}  // namespace platform
