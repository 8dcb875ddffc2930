// Conversions between the platform's UTF-16 text and byte strings. The one code page is CP_UTF8
// (CP_ACP means the same here).
//
// Both calls return the number of units written, counting the terminator when the input's count
// is -1 (then the input ends at its terminator, which is converted too). With an output size of
// 0 they write nothing and return the size the output needs. Output that does not fit is an
// error: 0, nothing to rely on in the buffer. Sequences that cannot be converted (invalid UTF-8,
// lone surrogates) become U+FFFD.
#pragma once

#include <platform/wintypes.h>

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_UTF8 65001

PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out,
                                     int outSize);
PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out,
                                     int outSize, LPCSTR defaultChar, BOOL* usedDefaultChar);

namespace platform {

// The two calls for whole strings (no terminator needed or added).
inline std::string Utf8FromWide(std::u16string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string out(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr,
                                                            0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

inline std::u16string WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::u16string out(
        static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

}  // namespace platform
