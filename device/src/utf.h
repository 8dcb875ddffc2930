// UTF-16 text of the device as UTF-8 for the page.
#pragma once

#include <string>

namespace device {

// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string Utf8FromUtf16(const std::u16string& text);

}  // namespace device
