// fwprintf: the directives are parsed here; numbers are formatted by the C library's own
// snprintf with the same flags, width and precision, so they follow its rules exactly, while
// characters and strings are WCHAR text and are padded here.
#include <algorithm>
#include <cstdio>
#include <string>

#include "stream.h"
#include "utf.h"

namespace platform {
namespace {

enum class Length { none, hh, h, l, ll, z, j, t, L };

void Pad(std::u16string& out, std::u16string_view text, int width, bool left) {
    const size_t pad = width > 0 && static_cast<size_t>(width) > text.size()
                           ? static_cast<size_t>(width) - text.size()
                           : 0;
    if (!left) out.append(pad, u' ');
    out.append(text);
    if (left) out.append(pad, u' ');
}

void AppendAscii(std::u16string& out, const char* text) {
    for (; *text != 0; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

// Formats as the C library's wide printf does with WCHAR strings; an unknown directive is copied
// as it stands.
std::u16string FormatWide(LPCWSTR format, va_list args) {
    std::u16string out;
    if (format == nullptr) return out;
    for (const WCHAR* p = format; *p != 0; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        const WCHAR* start = p;
        std::string directive = "%";
        bool left = false;
        ++p;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
            if (*p == u'-') left = true;
            directive += static_cast<char>(*p++);
        }
        int width = -1;
        if (*p == u'*') {
            // Bounded as a written width is, so that neither negation nor padding can overflow.
            width = std::clamp(va_arg(args, int), -100000, 100000);
            if (width < 0) {
                left = true;
                directive += '-';
                width = -width;
            }
            directive += std::to_string(width);
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            width = 0;
            while (*p >= u'0' && *p <= u'9') {
                width = width * 10 + (*p - u'0');
                directive += static_cast<char>(*p++);
                if (width > 100000) width = 100000;
            }
        }
        int precision = -1;
        if (*p == u'.') {
            ++p;
            precision = 0;
            if (*p == u'*') {
                precision = std::min(va_arg(args, int), 100000);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') {
                    precision = precision * 10 + (*p++ - u'0');
                    if (precision > 100000) precision = 100000;
                }
            }
            if (precision >= 0) directive += "." + std::to_string(precision);
        }
        Length length = Length::none;
        switch (*p) {
            case u'h':
                ++p;
                length = *p == u'h' ? (++p, Length::hh) : Length::h;
                break;
            case u'l':
                ++p;
                length = *p == u'l' ? (++p, Length::ll) : Length::l;
                break;
            case u'z':
                ++p, length = Length::z;
                break;
            case u'j':
                ++p, length = Length::j;
                break;
            case u't':
                ++p, length = Length::t;
                break;
            case u'L':
                ++p, length = Length::L;
                break;
            default:
                break;
        }
        const WCHAR conversion = *p;
        const auto number = [&](auto value, const char* lengthText) {
            const std::string full = directive + lengthText + static_cast<char>(conversion);
            std::string text;
            const int n = std::snprintf(nullptr, 0, full.c_str(), value);
            if (n < 0) return;
            text.resize(static_cast<size_t>(n) + 1);
            std::snprintf(text.data(), text.size(), full.c_str(), value);
            text.resize(static_cast<size_t>(n));
            AppendAscii(out, text.c_str());
        };
        switch (conversion) {
            case u'd':
            case u'i':
                switch (length) {
                    case Length::ll:
                    case Length::j:
                        number(va_arg(args, long long), "ll");
                        break;
                    case Length::l:
                    case Length::z:
                    case Length::t:
                        number(va_arg(args, long), "l");
                        break;
                    case Length::h:
                        number(static_cast<short>(va_arg(args, int)), "h");
                        break;
                    case Length::hh:
                        number(static_cast<signed char>(va_arg(args, int)), "hh");
                        break;
                    default:
                        number(va_arg(args, int), "");
                        break;
                }
                break;
            case u'u':
            case u'x':
            case u'X':
            case u'o':
                switch (length) {
                    case Length::ll:
                    case Length::j:
                        number(va_arg(args, unsigned long long), "ll");
                        break;
                    case Length::l:
                    case Length::z:
                    case Length::t:
                        number(va_arg(args, unsigned long), "l");
                        break;
                    case Length::h:
                        number(static_cast<unsigned short>(va_arg(args, unsigned)), "h");
                        break;
                    case Length::hh:
                        number(static_cast<unsigned char>(va_arg(args, unsigned)), "hh");
                        break;
                    default:
                        number(va_arg(args, unsigned), "");
                        break;
                }
                break;
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
                if (length == Length::L) {
                    number(va_arg(args, long double), "L");
                } else {
                    number(va_arg(args, double), "");
                }
                break;
            case u'p':
                number(va_arg(args, void*), "");
                break;
            case u'c': {
                WCHAR c;
                if (length == Length::h) {
                    c = static_cast<unsigned char>(va_arg(args, int));
                } else {
                    c = static_cast<WCHAR>(va_arg(args, int));
                }
                Pad(out, std::u16string_view(&c, 1), width, left);
                break;
            }
            case u's': {
                std::u16string text;
                if (length == Length::h) {
                    const char* s = va_arg(args, const char*);
                    text = s == nullptr ? u"(null)" : FromUtf8(s);
                } else {
                    const WCHAR* s = va_arg(args, const WCHAR*);
                    text = s == nullptr ? u"(null)" : std::u16string(s, WideLength(s));
                }
                if (precision >= 0 && text.size() > static_cast<size_t>(precision)) {
                    text.resize(static_cast<size_t>(precision));
                }
                Pad(out, text, width, left);
                break;
            }
            case u'%':
                out += u'%';
                break;
            default:
                // Not a directive we know (or the format ended): copy it as it stands.
                out.append(start, p - start + (conversion != 0 ? 1 : 0));
                if (conversion == 0) return out;
                break;
        }
    }
    return out;
}

}  // namespace
}  // namespace platform

int fwprintf(PFILE* stream, LPCWSTR format, ...) {
    if (stream == nullptr || format == nullptr) return -1;
    va_list args;
    va_start(args, format);
    const std::u16string text = platform::FormatWide(format, args);
    va_end(args);
    if (!platform::StreamWriteWide(stream, text)) return -1;
    return static_cast<int>(text.size());
}
