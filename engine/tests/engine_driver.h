// Drives a recognizer through the eleven exports only, as the panel does: one point per move,
// sequence ids read around each stroke, whole-buffer callbacks over in-memory bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "trov_qt.h"

namespace trov_test {

struct Pt {
    int32_t x;
    int32_t y;
};

struct Span {
    int32_t begin = 0;
    int32_t end = 0;
};

struct Match {
    std::vector<Match_record> records;
    int32_t count = 0;
    int32_t begin = 0;
    int32_t end = 0;
};

// A horizontal line of `steps` unit moves to the right from (x, y).
inline std::vector<Pt> line_right(int32_t x, int32_t y, int steps) {
    return {{x, y}, {x + steps, y}};
}

// What a load's read callback was asked, and the bytes it serves.
struct Read_source {
    std::string bytes;
    uint32_t reported_size = 0;  // what the size question answers
    bool report_real_size = true;
    std::vector<std::pair<bool, uint32_t>> calls;  // (buffer given, length)
};

inline int32_t read_callback(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    auto& source = *static_cast<Read_source*>(context);
    source.calls.emplace_back(buffer != nullptr, length);
    if (buffer == nullptr) {
        *result = source.report_real_size ? static_cast<uint32_t>(source.bytes.size())
                                          : source.reported_size;
        return 1;
    }
    const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(source.bytes.size()));
    std::copy_n(source.bytes.data(), n, buffer);
    *result = n;
    return 1;
}

struct Write_sink {
    std::string bytes;
    int calls = 0;
};

inline int32_t write_callback(void* context, const uint8_t* data, uint32_t length) {
    auto& sink = *static_cast<Write_sink*>(context);
    ++sink.calls;
    sink.bytes.append(reinterpret_cast<const char*>(data), length);
    return 0;
}

class Recognizer {
  public:
    Recognizer() {
        EXPECT_EQ(trov_create(&r_), TROV_OK);
        EXPECT_EQ(trov_set_coord_transform(r_, 1.0f, 1.0f, 0, 0), TROV_OK);
    }
    ~Recognizer() { trov_destroy(r_); }
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    Trov_recognizer_impl* get() const { return r_; }

    int32_t sequence_id() const {
        int32_t id = -1;
        EXPECT_EQ(trov_get_sequence_id(r_, &id), TROV_OK);
        return id;
    }

    void move(Pt p) { EXPECT_EQ(trov_pen_move(r_, &p.x, 1), TROV_OK); }

    // One stroke through the given points, one point per move; the caller's begin and end.
    Span draw(const std::vector<Pt>& points) {
        Span span;
        span.begin = sequence_id();
        EXPECT_EQ(trov_pen_down(r_), TROV_OK);
        for (const Pt& p : points) {
            move(p);
        }
        EXPECT_EQ(trov_pen_up(r_), TROV_OK);
        span.end = sequence_id();
        return span;
    }

    int32_t add_symbol(Span span, char16_t code) {
        return trov_add_symbol(r_, static_cast<uint32_t>(span.begin),
                               static_cast<uint32_t>(span.end), Symbol_value{0, code, 0});
    }

    // Draws the points and teaches them as code.
    void learn(char16_t code, const std::vector<Pt>& points) {
        EXPECT_EQ(add_symbol(draw(points), code), TROV_OK);
    }

    Match match(int32_t capacity = 64) {
        Match m;
        m.records.assign(static_cast<std::size_t>(std::max(capacity, 0)) + 1,
                         Match_record{-7, 0xEEEE, 0xEEEE, -7});  // one guard record past the end
        EXPECT_EQ(
            trov_match_single_symbol(r_, m.records.data(), capacity, &m.count, &m.begin, &m.end),
            TROV_OK);
        const Match_record& guard = m.records.back();
        EXPECT_EQ(guard.kind, -7) << "a record was written beyond capacity";
        m.records.resize(
            static_cast<std::size_t>(std::min(std::max(m.count, 0), std::max(capacity, 0))));
        return m;
    }

    std::string save() {
        Write_sink sink;
        EXPECT_EQ(trov_save_recognizer_data(r_, write_callback, &sink), TROV_OK);
        EXPECT_EQ(sink.calls, 1);
        return sink.bytes;
    }

    void load(const std::string& bytes) {
        Read_source source;
        source.bytes = bytes;
        EXPECT_EQ(trov_load_recognizer_data(r_, read_callback, &source), TROV_OK);
    }

  private:
    Trov_recognizer_impl* r_ = nullptr;
};

// The 63 bytes a new, empty recognizer saves.
inline std::string empty_file_text() {
    return "# Charset, 0 character prototypes\n7 81 80 84 32 49 46 49 0 0 0 ";
}

}  // namespace trov_test
