#include <cstdio>

#include "platform/com.h"
#include "system_calls.h"

namespace platform {

void GuidToString(REFGUID g, WCHAR (&text)[39]) {
    char narrow[40];
    std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    for (int i = 0; i < 39; ++i) text[i] = static_cast<WCHAR>(narrow[i]);
}

}  // namespace platform
