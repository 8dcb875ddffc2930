#include "recognizer.h"

#include <cmath>
#include <limits>
#include <utility>

#include "charset_file.h"
#include "text_stream.h"
#include "trace.h"

using trov::trace;

namespace {

// Sequence ids are compared as unsigned 32-bit numbers.
bool id_before(int32_t a, uint32_t b) {
    return static_cast<uint32_t>(a) < b;
}

// Truncates a scaled coordinate toward zero, so that a negative value moves toward 0 like a
// positive one. Values beyond 32 bits saturate and a NaN (a NaN scale, or an infinite one times
// 0) reads as 0, where the plain conversion would have no defined result.
int32_t truncate_to_int(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr float lowest = -2147483648.0f;
    constexpr float beyond_highest = 2147483648.0f;
    if (value <= lowest) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= beyond_highest) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// The offset is added with the wrap-around of 32-bit integer arithmetic.
int32_t add_wrapping(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

Trov_recognizer_impl::Trov_recognizer_impl() {
    trace("Trov_recognizer_impl::Trov_recognizer_impl()");
}

Trov_recognizer_impl::~Trov_recognizer_impl() {
    trace("Trov_recognizer_impl::~Trov_recognizer_impl()");
}

int32_t Trov_recognizer_impl::set_coord_scale(float x_scale_, float y_scale_, int32_t x_offset_,
                                              int32_t y_offset_) {
    trace("Trov_recognizer_impl::set_coord_scale(x_scale %f, y_scale %f, x_offset %d, y_offset %d)",
          x_scale_, y_scale_, x_offset_, y_offset_);
    x_scale = x_scale_;
    y_scale = y_scale_;
    x_offset = x_offset_;
    y_offset = y_offset_;
    return TROV_OK;
}

trov::Point Trov_recognizer_impl::transform_point(trov::Point p) const {
    // The products are formed in single precision, as stored prototypes were.
    const float x = x_scale * static_cast<float>(p.x);
    const float y = static_cast<float>(p.y) * y_scale;
    return {add_wrapping(truncate_to_int(x), x_offset), add_wrapping(truncate_to_int(y), y_offset)};
}

void Trov_recognizer_impl::event() {
    // Wraps after 2^32 events instead of overflowing.
    sequence_id = static_cast<int32_t>(static_cast<uint32_t>(sequence_id) + 1);
    trace("Trov_recognizer_impl::event(): incrementing sequence_id; new value %d", sequence_id);
}

int32_t Trov_recognizer_impl::get_sequence_id() {
    trace("Trov_recognizer_impl::get_sequence_id(): returning %d", sequence_id);
    return sequence_id;
}

int32_t Trov_recognizer_impl::pen_down() {
    trace("Trov_recognizer_impl::pen_down()");
    event();
    pen_state = trov::Pen_state::down;
    stroke_history.emplace_back();
    stroke_history.back().begin_id = sequence_id;
    return TROV_OK;
}

int32_t Trov_recognizer_impl::pen_move(const std::vector<trov::Point>& points) {
    trace("Trov_recognizer_impl::pen_move()");
    event();
    // Before the first pen-down there is no stroke to extend: the points are dropped.
    if (stroke_history.empty() || points.empty()) {
        // An empty list right after pen-down leaves the pen down, so that the next point
        // begins the stroke instead of being joined to (0, 0).
        return TROV_OK;
    }
    trov::Stroke& stroke = stroke_history.back().stroke;
    auto next = points.begin();
    if (pen_state == trov::Pen_state::down) {
        pen_state = trov::Pen_state::drawing;
        const trov::Point first = transform_point(*next++);
        stroke.start_at(first.x, first.y);
    }
    // Points after pen-up extend the stroke that pen-up finished.
    for (; next != points.end(); ++next) {
        const trov::Point p = transform_point(*next);
        stroke.draw_to(p.x, p.y);
    }
    return TROV_OK;
}

int32_t Trov_recognizer_impl::pen_up() {
    trace("Trov_recognizer_impl::pen_up()");
    event();
    if (pen_state != trov::Pen_state::up) {  // a pen that is not up has begun a stroke
        stroke_history.back().stroke.close_stroke();
        stroke_history.back().end_id = sequence_id;
    }
    pen_state = trov::Pen_state::up;
    return TROV_OK;
}

int32_t Trov_recognizer_impl::add_symbol(uint32_t begin, uint32_t end, Symbol_value symbol) {
    trace("Trov_recognizer_impl::add_symbol(begin %d, end %d, symbol '%c')",
          static_cast<int32_t>(begin), static_cast<int32_t>(end), symbol.code);
    // Only the newest stroke is ever taken, however early begin lies.
    if (stroke_history.empty() || id_before(stroke_history.back().begin_id, begin)) {
        return TROV_NO_STROKE;
    }
    const trov::Stroke_entry& newest = stroke_history.back();
    trov::Character_prototype prototype;
    prototype.symbol = symbol.code;
    // A stroke that began at or after end is not taken; the prototype is still added and never
    // matches.
    if (id_before(newest.begin_id, end)) {
        prototype.strokes.push_back(newest.stroke);
        trace("Trov_recognizer_impl::add_symbol(): added stroke");
    }
    charset.add_prototype(std::move(prototype));
    return TROV_OK;
}

int32_t Trov_recognizer_impl::match_single_symbol(std::vector<Match_record>& records,
                                                  int32_t& begin, int32_t& end) {
    trace("Trov_recognizer_impl::match_single_symbol()");
    matchlist.clear();
    // Before the first pen-down there is nothing to match: no candidates.
    if (!stroke_history.empty()) {
        matchlist = charset.find_matches(stroke_history.back().stroke);
    }
    records.clear();
    if (matchlist.empty()) {
        trace("Trov_recognizer_impl::match_single_symbol(): empty matchlist");
        begin = sequence_id;
        end = sequence_id;
    } else {
        begin = stroke_history.back().begin_id;
        end = stroke_history.back().end_id;
        trace("Trov_recognizer_impl::match_single_symbol(): begin %d, end %d", begin, end);
    }
    records.reserve(matchlist.size());
    for (const trov::Match_entry& entry : matchlist) {
        const auto code = static_cast<uint16_t>(entry.symbol & 0xFFFF);
        trace("Trov_recognizer_impl::match_single_symbol(): returning match '%c'", code);
        records.push_back(Match_record{0, code, 0, entry.score});
    }
    return TROV_OK;
}

int32_t Trov_recognizer_impl::save_recognizer_data(const trov::Io_adapter& adapter) {
    trace("Trov_recognizer_impl::save_recognizer_data()");
    trov::Text_stream stream(adapter);
    trov::write_charset(stream, charset);
    return TROV_OK;
}

int32_t Trov_recognizer_impl::load_recognizer_data(const trov::Io_adapter& adapter) {
    trace("Trov_recognizer_impl::load_recognizer_data()");
    trov::Text_stream stream(adapter);
    trov::read_charset(stream, charset);
    return TROV_OK;
}
