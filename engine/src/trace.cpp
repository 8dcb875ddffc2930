#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace trov {

namespace {

bool trace_enabled() {
    static const bool enabled = std::getenv("TROV_TRACE") != nullptr;
    return enabled;
}

// Appends to a fixed line, dropping what does not fit: tracing never allocates, so it cannot
// fail where the method it reports cannot.
struct Line {
    char text[512];
    std::size_t length = 0;

    void add(char c) {
        if (length < sizeof text) {
            text[length++] = c;
        }
    }
    void add(const char* s) {
        for (; *s != '\0'; ++s) {
            add(*s);
        }
    }
    void add_utf8(unsigned unit) {
        unit &= 0xFFFF;
        if (unit < 0x80) {
            add(static_cast<char>(unit));
        } else if (unit < 0x800) {
            add(static_cast<char>(0xC0 | (unit >> 6)));
            add(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            add(static_cast<char>(0xE0 | (unit >> 12)));
            add(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            add(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
};

}  // namespace

void trace(const char* format, ...) {
    if (!trace_enabled()) {
        return;
    }
    Line line;
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            line.add(*p);
            continue;
        }
        char number[64];
        switch (*++p) {
            case 'd':
                std::snprintf(number, sizeof number, "%d", va_arg(args, int));
                line.add(number);
                break;
            case 'f':
                std::snprintf(number, sizeof number, "%f", va_arg(args, double));
                line.add(number);
                break;
            case 'c':
                line.add_utf8(static_cast<unsigned>(va_arg(args, int)));
                break;
            default:
                line.add(*p);
                break;
        }
    }
    va_end(args);
    line.add('\n');
    std::fwrite(line.text, 1, line.length, stderr);
}

}  // namespace trov
