#include <algorithm>
#include <cstring>

#include "platform/text.h"
#include "utf.h"

namespace {

bool KnownCodePage(UINT codePage) {
    return codePage == CP_UTF8 || codePage == CP_ACP;
}

template <typename Unit>
int CopyOut(const std::basic_string<Unit>& converted, Unit* out, int outSize) {
    const int needed = static_cast<int>(converted.size());
    if (outSize == 0) return needed;
    if (!out || outSize < needed) return 0;
    std::copy(converted.begin(), converted.end(), out);
    return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int count, LPWSTR out, int outSize) {
    if (!KnownCodePage(codePage) || !text || count == 0 || count < -1 || outSize < 0) return 0;
    const size_t length = count == -1 ? std::strlen(text) + 1 : static_cast<size_t>(count);
    return CopyOut(platform::FromUtf8(std::string_view(text, length)), out, outSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR, BOOL* usedDefaultChar) {
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    if (!KnownCodePage(codePage) || !text || count == 0 || count < -1 || outSize < 0) return 0;
    const size_t length = count == -1 ? platform::WideLength(text) + 1 : static_cast<size_t>(count);
    return CopyOut(platform::ToUtf8(std::u16string_view(text, length)), out, outSize);
}
