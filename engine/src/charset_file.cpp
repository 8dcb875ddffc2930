#include "charset_file.h"

#include <algorithm>
#include <string>

namespace trov {

namespace {

constexpr std::u16string_view file_tag = u"QPT 1.1";

// Counts read from a file are believed only as far as the input still unread could hold the
// items they announce, as the writer writes them: a stroke takes at least five numbers (ten
// bytes), a step two (four bytes). A damaged or hostile file then cannot make a load allocate
// more than in proportion to its size, while every written file reads in full. The floor keeps
// short truncated files reading as they stand: their missing items read as zeros.
constexpr std::size_t min_stroke_bytes = 10;
constexpr std::size_t min_step_bytes = 4;
constexpr std::size_t count_floor = 16;

// A negative count announces nothing.
std::size_t believed_count(int32_t count, std::size_t remaining, std::size_t bytes_each) {
    if (count <= 0) {
        return 0;
    }
    return std::min<std::size_t>(static_cast<std::size_t>(count),
                                 std::max(remaining / bytes_each, count_floor));
}

std::u16string digits(uint64_t value, unsigned base) {
    static constexpr char16_t digit_chars[] = u"0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), digit_chars[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

// The symbol in lower-case hexadecimal (as an unsigned 32-bit number), then its low 16 bits as
// a character.
std::u16string prototype_comment(int32_t symbol) {
    return u"Character 0x" + digits(static_cast<uint32_t>(symbol), 16) + u" '" +
           static_cast<char16_t>(symbol & 0xFFFF) + u"'";
}

void write_stroke(Text_stream& stream, const Stroke& stroke) {
    stream.write_number(stroke.first_x);
    stream.write_number(stroke.first_y);
    stream.write_number(stroke.last_x);
    stream.write_number(stroke.last_y);
    stream.write_number(static_cast<int32_t>(stroke.steps.size()));
    for (const Step& step : stroke.steps) {
        stream.write_number(step.dx);
        stream.write_number(step.dy);
    }
}

Stroke read_stroke(Text_stream& stream) {
    Stroke stroke;
    stroke.first_x = stream.read_number();
    stroke.first_y = stream.read_number();
    stroke.last_x = stream.read_number();
    stroke.last_y = stream.read_number();
    const int32_t count = stream.read_number();
    stroke.steps.resize(believed_count(count, stream.remaining(), min_step_bytes));
    for (Step& step : stroke.steps) {
        step.dx = static_cast<int8_t>(stream.read_number());
        step.dy = static_cast<int8_t>(stream.read_number());
    }
    return stroke;
}

}  // namespace

void write_charset(Text_stream& stream, const Charset& charset) {
    stream.write_comment(u"Charset, " + digits(charset.prototypes().size(), 10) +
                         u" character prototypes");
    stream.write_wstring(file_tag);
    stream.write_wstring(charset.header_text_a);
    stream.write_wstring(charset.header_text_b);
    stream.write_number(charset.header_flags);
    for (const Character_prototype& p : charset.prototypes()) {
        stream.write_comment(prototype_comment(p.symbol));
        stream.write_number(p.symbol);
        stream.write_number(static_cast<uint8_t>(p.flags));
        stream.write_number(static_cast<int32_t>(p.strokes.size()));
        for (const Stroke& stroke : p.strokes) {
            write_stroke(stream, stroke);
        }
    }
}

void read_charset(Text_stream& stream, Charset& charset) {
    // The tag is read and not compared: a file with another tag, or none, reads the same way.
    std::u16string tag;
    stream.read_wstring(tag);
    stream.read_wstring(charset.header_text_a);
    stream.read_wstring(charset.header_text_b);
    charset.header_flags = static_cast<int8_t>(stream.read_number());
    Character_prototype p;
    while (!stream.at_end()) {
        p.symbol = stream.read_number();
        p.flags = static_cast<uint8_t>(stream.read_number());
        const int32_t count = stream.read_number();
        p.strokes.resize(believed_count(count, stream.remaining(), min_stroke_bytes));
        for (Stroke& stroke : p.strokes) {
            stroke = read_stroke(stream);
        }
        charset.add_prototype(p);
    }
}

}  // namespace trov
