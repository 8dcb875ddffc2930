#include "text_stream.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>

#include "code_page.h"

namespace trov {

namespace {

constexpr std::size_t token_capacity = 31;
constexpr uint32_t text_length_limit = 40000;

// The standard white space, tested on the signed byte: bytes 128..255 and the 0 of the end of
// the input are not white space.
bool is_space(int8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_line_break(int8_t c) {
    return c == '\n' || c == '\r';
}

// A leading sign, then digits up to the first other byte; no digits gives 0. A value beyond 32
// bits saturates, as the platform's conversion of a 32-bit long does.
int32_t to_number(const char* token) {
    const char* p = token;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t magnitude = 0;
    constexpr int64_t max_magnitude = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = std::min(magnitude * 10 + (*p - '0'), max_magnitude);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

Text_stream::Text_stream(const Io_adapter& adapter)
    : adapter_(adapter), uncaught_at_start_(std::uncaught_exceptions()) {
    adapter_.read_all(input_, read_limit);
}

Text_stream::~Text_stream() {
    if (std::uncaught_exceptions() == uncaught_at_start_) {
        adapter_.write_all(output_);
    }
}

void Text_stream::append(std::string_view text) {
    output_.insert(output_.end(), text.begin(), text.end());
}

void Text_stream::write_number(int32_t value) {
    char separator = ' ';
    if (column_ >= line_width) {
        separator = '\n';
        column_ = 0;
    }
    char text[16];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    *end++ = separator;
    append({text, static_cast<std::size_t>(end - text)});
    column_ += static_cast<uint32_t>(end - text);
}

void Text_stream::write_wstring(std::u16string_view text) {
    write_number(static_cast<int32_t>(text.size()));
    for (const char16_t unit : text) {
        write_number(unit);
    }
}

void Text_stream::write_comment(std::u16string_view text) {
    std::string line = column_ != 0 ? "\n# " : "# ";
    for (const char16_t unit : text) {
        line += unit == u'\n' || unit == u'\r' ? '~' : to_code_page_1251(unit);
    }
    line += '\n';
    append(line);
    column_ = 0;
}

int8_t Text_stream::next_char() {
    if (at_end()) {
        return 0;
    }
    return static_cast<int8_t>(input_[cursor_++]);
}

void Text_stream::unget_char(int8_t c) {
    if (cursor_ == 0) {
        return;
    }
    --cursor_;
    input_[cursor_] = static_cast<uint8_t>(c);
}

int32_t Text_stream::read_number() {
    int8_t c = 0;
    do {
        c = next_char();
    } while (is_space(c));
    if (c == '#') {
        // One comment line, then only its line breaks: the writer puts a number right after
        // every comment.
        do {
            c = next_char();
        } while (!is_line_break(c) && !at_end());
        unget_char(c);
        do {
            c = next_char();
        } while (is_line_break(c));
    }
    unget_char(c);
    // At the end of the input next_char gives 0 bytes; they are collected like others and end
    // the token's text. The white space that ends a token is consumed.
    char token[token_capacity + 1];
    std::size_t length = 0;
    while (length < token_capacity) {
        c = next_char();
        if (is_space(c)) {
            break;
        }
        token[length++] = static_cast<char>(c);
    }
    token[length] = '\0';
    return to_number(token);
}

void Text_stream::read_wstring(std::u16string& text) {
    const auto length = static_cast<uint32_t>(read_number());
    if (length == 0 || length >= text_length_limit) {
        return;
    }
    for (uint32_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char16_t>(read_number()));
    }
}

}  // namespace trov
