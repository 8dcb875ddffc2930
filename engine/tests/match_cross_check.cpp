#include "match_cross_check.h"

#include <algorithm>
#include <cstring>

#include "charset_file.h"
#include "reference_matching.h"
#include "text_stream.h"

namespace trov::cross_check {

namespace {

int32_t serve(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    const auto& text = *static_cast<const std::string*>(context);
    const auto n = static_cast<uint32_t>(std::min<std::size_t>(length, text.size()));
    if (buffer == nullptr) {
        *result = static_cast<uint32_t>(text.size());
    } else {
        std::memcpy(buffer, text.data(), n);
        *result = n;
    }
    return 0;
}

std::string describe(const std::vector<Match_entry>& list, std::size_t i) {
    return i < list.size()
               ? "(" + std::to_string(list[i].symbol) + ", " + std::to_string(list[i].score) + ")"
               : "nothing";
}

}  // namespace

void load_text(Charset& charset, const std::string& text) {
    Io_adapter adapter;
    adapter.read = serve;
    adapter.context = const_cast<std::string*>(&text);
    Text_stream stream(adapter);
    read_charset(stream, charset);
}

Stroke stroke_from_points(const std::vector<Pen_point>& points) {
    Stroke stroke;
    if (!points.empty()) {
        stroke.start_at(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i) {
            stroke.draw_to(points[i].x, points[i].y);
        }
    }
    stroke.close_stroke();
    return stroke;
}

std::string compare_matches(Charset& charset, const Stroke& query) {
    Character_prototype query_prototype;
    query_prototype.strokes.push_back(query);
    const std::vector<Match_entry> expected =
        reference::find_matches(charset.prototypes(), query_prototype);
    const std::vector<Match_entry> fast = charset.find_matches(query);
    for (std::size_t i = 0; i < std::max(expected.size(), fast.size()); ++i) {
        if (i >= expected.size() || i >= fast.size() || expected[i].symbol != fast[i].symbol ||
            expected[i].score != fast[i].score) {
            return "candidate " + std::to_string(i) + ": reference " + describe(expected, i) +
                   ", engine " + describe(fast, i);
        }
    }
    return {};
}

}  // namespace trov::cross_check
