// Inside the layer: conversions between the platform's UTF-16 text and UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace platform {

// Code points that cannot be encoded (lone surrogates) become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Invalid or truncated sequences become U+FFFD, one per byte that starts no valid sequence.
std::u16string FromUtf8(std::string_view text);
// Decodes one code point at text[pos], advancing pos (at least by one byte); U+FFFD when invalid.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t code);
// The length of a NUL-terminated WCHAR string.
size_t WideLength(LPCWSTR text);

}  // namespace platform
