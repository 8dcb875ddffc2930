#include "fixture_sets.h"

#include <trov_qt.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

// Samples every `step` pixels along the segments joining the corners, corners included.
Shape Path(std::initializer_list<POINT> corners, int step = 3) {
    Shape out;
    const POINT* c = corners.begin();
    out.push_back(c[0]);
    for (size_t i = 1; i < corners.size(); ++i) {
        const POINT a = c[i - 1], b = c[i];
        const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        const int n = std::max(1, length / step);
        for (int k = 1; k <= n; ++k)
            out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return out;
}

int32_t WriteToString(void* context, const uint8_t* data, uint32_t length) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), length);
    return int32_t(length);
}

int32_t ReadFromString(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    const auto* text = static_cast<const std::string*>(context);
    if (!buffer) {
        *result = uint32_t(text->size());
        return 0;
    }
    *result = std::min<uint32_t>(length, uint32_t(text->size()));
    std::memcpy(buffer, text->data(), *result);
    return 0;
}

void Draw(Trov_recognizer_impl* r, const Shape& stroke) {
    trov_pen_down(r);
    for (const POINT& pt : stroke) {
        const int32_t xy[2] = {pt.x, pt.y};
        trov_pen_move(r, xy, 1);
    }
    trov_pen_up(r);
}

}  // namespace

namespace shapes {
Shape Down() {
    return Path({{50, 10}, {50, 70}});
}
Shape Right() {
    return Path({{20, 40}, {80, 40}});
}
Shape Left() {
    return Path({{80, 40}, {20, 40}});
}
Shape Up() {
    return Path({{50, 70}, {50, 10}});
}
Shape Hook() {
    return Path({{70, 10}, {70, 40}, {20, 40}});
}
Shape RiseRight() {
    return Path({{20, 70}, {80, 10}});
}
Shape FallRight() {
    return Path({{20, 10}, {80, 70}});
}
Shape Dash() {
    return Path({{40, 74}, {62, 76}});
}
Shape Vee() {
    return Path({{20, 10}, {50, 70}, {80, 10}});
}
Shape Zed() {
    return Path({{20, 15}, {80, 15}, {20, 65}, {80, 65}});
}
Shape Seven() {
    return Path({{20, 15}, {80, 15}, {40, 70}});
}
Shape Cee() {
    return Path({{75, 20}, {55, 10}, {35, 15}, {25, 40}, {35, 65}, {55, 70}, {75, 60}});
}
Shape Segment(POINT from, POINT to) {
    return Path({from, to});
}
Shape Joined(const Shape& first, const Shape& second) {
    Shape out = first;
    out.push_back(second.front());  // the pen-down point of the second stroke
    out.insert(out.end(), second.begin(), second.end());
    return out;
}
}  // namespace shapes

Shape LatinTee() {
    return shapes::Joined(shapes::Down(), Path({{30, 12}, {70, 12}}));
}

std::vector<FixturePrototype> FixtureSet(const std::string& stem) {
    using namespace shapes;
    if (stem == "eng")
        return {{u'l', Down()},  {u'v', Vee()},   {u'z', Zed()},     {u'c', Cee()},
                {u'e', Right()}, {u'ß', Seven()}, {u't', LatinTee()}};
    if (stem == "rus") return {{u'я', Down()}, {u'ж', Vee()}};
    if (stem == "nums") return {{u'1', Down()}, {u'7', Seven()}};
    if (stem == "hard")
        return {{u'r', Hook()},      {u's', Right()},     {u'b', Left()}, {u'l', Up()},
                {u'p', RiseRight()}, {u'h', FallRight()}, {u',', Dash()}};
    if (stem == "punct") return {{u'!', Down()}, {u'?', Cee()}};
    throw std::invalid_argument("no fixture set " + stem);
}

std::string TrainStrokesText(const std::vector<FixturePrototype>& prototypes) {
    Trov_recognizer_impl* r = nullptr;
    trov_create(&r);
    trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
    for (const FixturePrototype& p : prototypes) {
        int32_t begin = 0, end = 0;
        trov_get_sequence_id(r, &begin);
        Draw(r, p.stroke);
        trov_get_sequence_id(r, &end);
        trov_add_symbol(r, uint32_t(begin), uint32_t(end), Symbol_value{0, p.symbol, 0});
    }
    std::string text;
    trov_save_recognizer_data(r, WriteToString, &text);
    trov_destroy(r);
    return text;
}

void WriteFixtureDefaults(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const char* stem : {"eng", "rus", "nums", "hard", "punct"}) {
        std::ofstream out(folder / ("__trov_strokes_" + std::string(stem) + ".txt"),
                          std::ios::binary);
        out << TrainStrokesText(FixtureSet(stem));
    }
}

BestMatch MatchAgainst(const std::string& stem, const Shape& stroke) {
    return MatchAgainst(FixtureSet(stem), stroke);
}

BestMatch MatchAgainst(const std::vector<FixturePrototype>& prototypes, const Shape& stroke) {
    const std::string text = TrainStrokesText(prototypes);
    Trov_recognizer_impl* r = nullptr;
    trov_create(&r);
    trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
    trov_load_recognizer_data(r, ReadFromString, const_cast<std::string*>(&text));
    Draw(r, stroke);
    Match_record records[1];
    int32_t count = 0, begin = 0, end = 0;
    trov_match_single_symbol(r, records, 1, &count, &begin, &end);
    trov_destroy(r);
    if (count == 0) return {0, -1};
    return {char16_t(records[0].code), records[0].score};
}
