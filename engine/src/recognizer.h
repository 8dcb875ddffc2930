// The recognizer behind the engine's exports: the strokes drawn into it, the pen event counter
// that names spans of input, its character prototypes and the result of its last match.
#pragma once

#include <cstdint>
#include <vector>

#include "charset.h"
#include "io_adapter.h"
#include "stroke.h"
#include "trov_qt.h"

namespace trov {

enum class Pen_state : int32_t {
    up = 0,
    down = 1,     // pen-down seen, no point of the stroke yet
    drawing = 2,  // the stroke's first point taken
};

struct Stroke_entry {
    int32_t begin_id = -1;  // the sequence id after this stroke's pen-down
    int32_t end_id = -1;    // the sequence id after its pen-up; -1 while no pen-up ended it
    Stroke stroke;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace trov

// Declared in the interface header as the callers' opaque type.
struct Trov_recognizer_impl {
    Trov_recognizer_impl();
    ~Trov_recognizer_impl();
    Trov_recognizer_impl(const Trov_recognizer_impl&) = delete;
    Trov_recognizer_impl& operator=(const Trov_recognizer_impl&) = delete;

    int32_t set_coord_scale(float x_scale, float y_scale, int32_t x_offset, int32_t y_offset);
    int32_t pen_down();
    int32_t pen_up();
    int32_t pen_move(const std::vector<trov::Point>& points);
    int32_t add_symbol(uint32_t begin, uint32_t end, Symbol_value symbol);
    // Matches the newest stroke; records receives the candidates best first.
    int32_t match_single_symbol(std::vector<Match_record>& records, int32_t& begin, int32_t& end);
    int32_t save_recognizer_data(const trov::Io_adapter& adapter);
    int32_t load_recognizer_data(const trov::Io_adapter& adapter);
    int32_t get_sequence_id();

  private:
    void event();
    trov::Point transform_point(trov::Point p) const;

    trov::Pen_state pen_state = trov::Pen_state::up;
    std::vector<trov::Stroke_entry> stroke_history;  // oldest first, never trimmed
    int32_t sequence_id = 0;
    // The identity until the caller sets a transform.
    float x_scale = 1.0f;
    float y_scale = 1.0f;
    int32_t x_offset = 0;
    int32_t y_offset = 0;
    trov::Charset charset;
    std::vector<trov::Match_entry> matchlist;
};
