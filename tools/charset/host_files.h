// The tool's files are host files, but the glyph and strokes code reaches files only through the
// platform layer, whose paths lie under the device root. The tool therefore puts the device root
// at the host's "/" and names each host file by its handheld form ("/a/b.txt" is "\a\b.txt").
#pragma once

#include <platform/wintypes.h>

#include <string>
#include <string_view>

namespace charset_tool {

// Makes the host's "/" the device root. Called once before a command runs.
void UseHostFiles();

// The layer path of a host file (relative paths from the current folder); FileError when the
// layer cannot name it.
std::u16string LayerPath(const std::string& hostPath);

// FileError unless the file exists, is a regular file and can be opened for reading.
void RequireReadable(const std::string& hostPath);

// The whole file as bytes; FileError when it cannot be read.
std::string ReadHostFile(const std::string& hostPath);
// Replaces the file with bytes (through the layer: the old file stays whole until the new one is
// complete); WriteError when it cannot be written.
void WriteHostFile(const std::string& hostPath, std::string_view bytes);

// UTF-8 of one UTF-16 code unit (a lone surrogate becomes U+FFFD), and of a UTF-16 text.
std::string Utf8(WCHAR c);
std::string Utf8(const std::u16string& text);
// UTF-16 of UTF-8 text; invalid bytes become U+FFFD.
std::u16string Utf16(const std::string& text);

}  // namespace charset_tool
