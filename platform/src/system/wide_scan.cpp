// fwscanf: our own reading of the C library's scanf directives over the wide stream, keeping
// its results: the count of assigned items, EOF for an input failure before the first completed
// conversion, and one character of push-back (a character that ends a field is read again by the
// next directive).
#include <climits>
#include <cstddef>
#include <cstdint>

#include "stream.h"

namespace platform {
namespace {

bool IsSpace(wint_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int DigitValue(wint_t c) {
    if (c >= u'0' && c <= u'9') return static_cast<int>(c - u'0');
    if (c >= u'a' && c <= u'f') return static_cast<int>(c - u'a' + 10);
    if (c >= u'A' && c <= u'F') return static_cast<int>(c - u'A' + 10);
    return 99;
}

enum class Length { none, hh, h, l, ll, z };

class Reader {
  public:
    explicit Reader(PFILE* stream) : stream_(stream) {}
    wint_t Get() {
        const wint_t c = StreamGetWide(stream_);
        if (c != WEOF) ++consumed_;
        return c;
    }
    void Unget(wint_t c) {
        if (c == WEOF) return;
        StreamUngetWide(stream_, c);
        --consumed_;
    }
    // Skips white space; false when the input ended.
    bool SkipSpace() {
        wint_t c;
        do c = Get();
        while (c != WEOF && IsSpace(c));
        if (c == WEOF) return false;
        Unget(c);
        return true;
    }
    long consumed() const { return consumed_; }

  private:
    PFILE* stream_;
    long consumed_ = 0;
};

enum class Outcome { stored, matching_failure, input_failure };

// Reads an integer field of at most `width` characters (0: no limit) in `base` (0: by prefix).
Outcome ReadInteger(Reader& in, int base, size_t width, bool& negative, unsigned long long& value) {
    size_t left = width == 0 ? SIZE_MAX : width;
    negative = false;
    value = 0;
    wint_t c = in.Get();
    if (c == WEOF) return Outcome::input_failure;
    if ((c == u'-' || c == u'+') && left > 0) {
        negative = c == u'-';
        --left;
        c = left > 0 ? in.Get() : WEOF;
    }
    bool digits = false;
    if ((base == 0 || base == 16) && c == u'0' && left > 0) {
        digits = true;  // a lone "0" is a number
        --left;
        c = left > 0 ? in.Get() : WEOF;
        if ((c == u'x' || c == u'X') && left > 0) {
            base = 16;
            --left;
            c = left > 0 ? in.Get() : WEOF;
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0) base = 10;
    bool saturated = false;
    while (left > 0 && c != WEOF && DigitValue(c) < base) {
        digits = true;
        const unsigned long long next = value * static_cast<unsigned>(base) + DigitValue(c);
        if (value > (ULLONG_MAX - DigitValue(c)) / static_cast<unsigned>(base)) saturated = true;
        value = saturated ? ULLONG_MAX : next;
        --left;
        c = left > 0 ? in.Get() : WEOF;
    }
    in.Unget(c);
    return digits ? Outcome::stored : Outcome::matching_failure;
}

template <typename T>
void StoreAs(va_list& args, T value) {
    *va_arg(args, T*) = value;
}

void StoreSigned(va_list& args, Length length, long long v) {
    switch (length) {
        case Length::hh:
            StoreAs<signed char>(args, static_cast<signed char>(v));
            break;
        case Length::h:
            StoreAs<short>(args, static_cast<short>(v));
            break;
        case Length::l:
            StoreAs<long>(args, static_cast<long>(v));
            break;
        case Length::ll:
            StoreAs<long long>(args, v);
            break;
        case Length::z:
            StoreAs<ptrdiff_t>(args, static_cast<ptrdiff_t>(v));
            break;
        default:
            StoreAs<int>(args, static_cast<int>(v));
            break;
    }
}

void StoreUnsigned(va_list& args, Length length, unsigned long long v) {
    switch (length) {
        case Length::hh:
            StoreAs<unsigned char>(args, static_cast<unsigned char>(v));
            break;
        case Length::h:
            StoreAs<unsigned short>(args, static_cast<unsigned short>(v));
            break;
        case Length::l:
            StoreAs<unsigned long>(args, static_cast<unsigned long>(v));
            break;
        case Length::ll:
            StoreAs<unsigned long long>(args, v);
            break;
        case Length::z:
            StoreAs<size_t>(args, static_cast<size_t>(v));
            break;
        default:
            StoreAs<unsigned>(args, static_cast<unsigned>(v));
            break;
    }
}

int Scan(PFILE* stream, LPCWSTR format, va_list& args) {
    Reader in(stream);
    int assigned = 0;
    bool completed = false;  // a conversion (assigned or suppressed) has been completed
    const int input_failure = -2;
    const auto finish = [&](int how) {
        return how == input_failure && !completed ? EOF : assigned;
    };
    for (const WCHAR* f = format; *f != 0; ++f) {
        if (IsSpace(*f)) {
            in.SkipSpace();
            continue;
        }
        if (*f != u'%' || f[1] == u'%') {
            if (*f == u'%') {
                ++f;
                if (!in.SkipSpace()) return finish(input_failure);
            }
            const wint_t c = in.Get();
            if (c == WEOF) return finish(input_failure);
            if (c != *f) {
                in.Unget(c);
                return finish(0);
            }
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == u'*') suppress = true, ++f;
        size_t width = 0;
        while (*f >= u'0' && *f <= u'9') {
            width = width * 10 + static_cast<size_t>(*f++ - u'0');
            if (width > INT_MAX) width = INT_MAX;
        }
        Length length = Length::none;
        if (*f == u'h') {
            ++f;
            length = *f == u'h' ? (++f, Length::hh) : Length::h;
        } else if (*f == u'l') {
            ++f;
            length = *f == u'l' ? (++f, Length::ll) : Length::l;
        } else if (*f == u'j' || *f == u'L') {
            ++f, length = Length::ll;
        } else if (*f == u'z' || *f == u't') {
            ++f, length = Length::z;
        }
        const WCHAR conversion = *f;
        switch (conversion) {
            case u'n':
                if (!suppress) StoreSigned(args, length, in.consumed());
                continue;
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
            case u'o': {
                if (!in.SkipSpace()) return finish(input_failure);
                const int base = conversion == u'i'                         ? 0
                                 : conversion == u'o'                       ? 8
                                 : conversion == u'x' || conversion == u'X' ? 16
                                                                            : 10;
                bool negative = false;
                unsigned long long value = 0;
                const Outcome outcome = ReadInteger(in, base, width, negative, value);
                if (outcome == Outcome::input_failure) return finish(input_failure);
                if (outcome == Outcome::matching_failure) return finish(0);
                if (!suppress) {
                    if (conversion == u'd' || conversion == u'i') {
                        // Out of range saturates, as the C library's conversion does.
                        long long v;
                        if (negative) {
                            v = value > static_cast<unsigned long long>(LLONG_MAX) + 1
                                    ? LLONG_MIN
                                    : static_cast<long long>(0 - value);
                        } else {
                            v = value > static_cast<unsigned long long>(LLONG_MAX)
                                    ? LLONG_MAX
                                    : static_cast<long long>(value);
                        }
                        StoreSigned(args, length, v);
                    } else {
                        StoreUnsigned(args, length, negative ? 0 - value : value);
                    }
                    ++assigned;
                }
                completed = true;
                continue;
            }
            case u's': {
                if (!in.SkipSpace()) return finish(input_failure);
                WCHAR* out = suppress ? nullptr : va_arg(args, WCHAR*);
                size_t n = 0;
                wint_t c = in.Get();
                while (c != WEOF && !IsSpace(c) && (width == 0 || n < width)) {
                    if (out != nullptr) out[n] = static_cast<WCHAR>(c);
                    ++n;
                    c = (width == 0 || n < width) ? in.Get() : WEOF;
                }
                in.Unget(c);
                if (out != nullptr) {
                    out[n] = 0;
                    ++assigned;
                }
                completed = true;
                continue;
            }
            case u'c': {
                if (width == 0) width = 1;
                WCHAR* out = suppress ? nullptr : va_arg(args, WCHAR*);
                for (size_t n = 0; n < width; ++n) {
                    const wint_t c = in.Get();
                    if (c == WEOF) return finish(input_failure);
                    if (out != nullptr) out[n] = static_cast<WCHAR>(c);
                }
                if (out != nullptr) ++assigned;
                completed = true;
                continue;
            }
            default:
                // An unknown directive (or a format ending in '%') ends the scan.
                return finish(0);
        }
    }
    return assigned;
}

}  // namespace
}  // namespace platform

int fwscanf(PFILE* stream, LPCWSTR format, ...) {
    if (stream == nullptr || format == nullptr) return EOF;
    va_list args;
    va_start(args, format);
    const int n = platform::Scan(stream, format, args);
    va_end(args);
    return n;
}
