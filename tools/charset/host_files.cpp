#include "charset/host_files.h"

#include <platform/control/device.h>
#include <platform/file.h>

#include <filesystem>

#include "charset/command.h"

namespace charset_tool {

void UseHostFiles() {
    platform::control::ResetDevice("/");
}

std::u16string LayerPath(const std::string& hostPath) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(hostPath, error);
    if (error) throw FileError("cannot use the path " + hostPath);
    const auto path = platform::control::HandheldPath(absolute.lexically_normal());
    if (!path) throw FileError("cannot use the path " + hostPath);
    return *path;
}

void RequireReadable(const std::string& hostPath) {
    if (std::filesystem::is_directory(hostPath)) throw FileError(hostPath + " is a folder");
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"r");
    if (!file) throw FileError("cannot read " + hostPath);
    fclose(file);
}

std::string ReadHostFile(const std::string& hostPath) {
    RequireReadable(hostPath);
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"rb");
    if (!file) throw FileError("cannot read " + hostPath);
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    fclose(file);
    return bytes;
}

void WriteHostFile(const std::string& hostPath, const std::string& bytes) {
    PFILE* file = _wfopen(LayerPath(hostPath).c_str(), u"wb");
    if (!file) throw FileError("cannot write " + hostPath);
    const size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    if (fclose(file) != 0 || written != bytes.size()) throw FileError("cannot write " + hostPath);
}

std::string Utf8(WCHAR c) {
    const uint32_t u = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const uint32_t u = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
            ++i;
        } else {
            out += Utf8(c);
        }
    }
    return out;
}

std::u16string Utf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t u = length == 1   ? b
                     : length == 2 ? (b & 0x1F)
                     : length == 3 ? (b & 0x0F)
                                   : (b & 0x07);
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            u = (u << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8 either.
        static constexpr uint32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (u < Smallest[length] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF))
            valid = false;
        if (!valid) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (u >= 0x10000) {
            u -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (u >> 10));
            out += static_cast<char16_t>(0xDC00 + (u & 0x3FF));
        } else {
            out += static_cast<char16_t>(u);
        }
        i += length;
    }
    return out;
}

}  // namespace charset_tool
