// Matching against charsets of several sizes, feeding a stroke, and loading and saving a data
// file of about a mebibyte beside a plain strtol loop over the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "trov_qt.h"

namespace {

struct Pt {
    int32_t x, y;
};

// Shapes of the size the panel's writing area gives (about 30 pixels high), varied by a seed so
// that a charset holds many distinct prototypes of comparable length.
std::vector<Pt> shape(int seed) {
    const int family = seed % 6;
    const int v = seed / 6;
    const double size = 24 + v % 9;
    const double tilt = ((v / 9) % 7 - 3) * 0.08;
    std::vector<Pt> points;
    auto add = [&](double x, double y) {
        points.push_back({static_cast<int32_t>(40 + x + tilt * y), static_cast<int32_t>(10 + y)});
    };
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        switch (family) {
            case 0:  // a vertical line
                add(0, size * t);
                break;
            case 1:  // an arc open to the right
                add(-size / 2 * std::sin(t * M_PI), size * t);
                break;
            case 2:  // a V
                add(size * t, t < 0.5 ? size * 2 * t : size * (2 - 2 * t));
                break;
            case 3:  // a circle
                add(size / 2 * std::sin(t * 2 * M_PI), size / 2 * (1 - std::cos(t * 2 * M_PI)));
                break;
            case 4:  // a Z
                add(t < 1.0 / 3   ? size * 3 * t
                    : t < 2.0 / 3 ? size * (2 - 3 * t)
                                  : size * (3 * t - 2),
                    t < 1.0 / 3   ? 0
                    : t < 2.0 / 3 ? size * (3 * t - 1)
                                  : size);
                break;
            default:  // a hook
                add(size / 3 * std::sin(t * 1.5 * M_PI), size * t);
                break;
        }
    }
    return points;
}

void draw(Trov_recognizer_impl* r, const std::vector<Pt>& points) {
    trov_pen_down(r);
    for (const Pt& p : points) {
        trov_pen_move(r, &p.x, 1);
    }
    trov_pen_up(r);
}

Trov_recognizer_impl* recognizer_with(int prototypes) {
    Trov_recognizer_impl* r = nullptr;
    trov_create(&r);
    trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
    for (int i = 0; i < prototypes; ++i) {
        int32_t begin = 0, end = 0;
        trov_get_sequence_id(r, &begin);
        draw(r, shape(i));
        trov_get_sequence_id(r, &end);
        trov_add_symbol(r, static_cast<uint32_t>(begin), static_cast<uint32_t>(end),
                        Symbol_value{0, static_cast<uint16_t>(u'a' + i % 26), 0});
    }
    return r;
}

void BM_Match(benchmark::State& state) {
    Trov_recognizer_impl* r = recognizer_with(static_cast<int>(state.range(0)));
    draw(r, shape(3 + 6 * 4));  // a circle: many prototypes pass the cheap tests
    Match_record records[64];
    int32_t count = 0, begin = 0, end = 0;
    trov_match_single_symbol(r, records, 64, &count, &begin, &end);  // prototype profiles
    for (auto _ : state) {
        trov_match_single_symbol(r, records, 64, &count, &begin, &end);
        benchmark::DoNotOptimize(records);
    }
    state.counters["candidates"] = count;
    trov_destroy(r);
}
// The curve of match time against the prototype count, 10 to 2000.
BENCHMARK(BM_Match)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(165)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000);

void BM_FeedStroke200Points(benchmark::State& state) {
    std::vector<Pt> points;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 2 * M_PI / 200;
        points.push_back({static_cast<int32_t>(60 + 30 * std::cos(a)),
                          static_cast<int32_t>(40 + 30 * std::sin(a))});
    }
    Trov_recognizer_impl* r = nullptr;
    int strokes = 0;
    for (auto _ : state) {
        // A fresh recognizer now and then, since the history only grows.
        if (strokes++ % 1000 == 0) {
            state.PauseTiming();
            trov_destroy(r);
            trov_create(&r);
            trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
            state.ResumeTiming();
        }
        draw(r, points);
    }
    trov_destroy(r);
}
BENCHMARK(BM_FeedStroke200Points);

int32_t save_into(void* context, const uint8_t* data, uint32_t length) {
    static_cast<std::string*>(context)->assign(reinterpret_cast<const char*>(data), length);
    return 0;
}

int32_t read_from(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    const auto* text = static_cast<const std::string*>(context);
    if (buffer == nullptr) {
        *result = static_cast<uint32_t>(text->size());
    } else {
        const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(text->size()));
        std::memcpy(buffer, text->data(), n);
        *result = n;
    }
    return 0;
}

// A data file of just under 1 MiB, saved from learned prototypes.
const std::string& mebibyte_file() {
    static const std::string text = [] {
        std::string saved;
        int prototypes = 2000;
        for (;;) {
            Trov_recognizer_impl* r = recognizer_with(prototypes);
            trov_save_recognizer_data(r, save_into, &saved);
            trov_destroy(r);
            if (saved.size() >= 1000000) {
                return saved;
            }
            prototypes = static_cast<int>(prototypes * 1040000.0 / double(saved.size()));
        }
    }();
    return text;
}

void BM_Load1MiB(benchmark::State& state) {
    const std::string& text = mebibyte_file();
    for (auto _ : state) {
        Trov_recognizer_impl* r = nullptr;
        trov_create(&r);
        trov_load_recognizer_data(r, read_from, const_cast<std::string*>(&text));
        trov_destroy(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Load1MiB)->Unit(benchmark::kMillisecond);

void BM_Save1MiB(benchmark::State& state) {
    const std::string& text = mebibyte_file();
    Trov_recognizer_impl* r = nullptr;
    trov_create(&r);
    trov_load_recognizer_data(r, read_from, const_cast<std::string*>(&text));
    std::string saved;
    for (auto _ : state) {
        trov_save_recognizer_data(r, save_into, &saved);
        benchmark::DoNotOptimize(saved.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved.size()));
    trov_destroy(r);
}
BENCHMARK(BM_Save1MiB)->Unit(benchmark::kMillisecond);

// The floor for reading the same bytes: every number parsed by strtol, nothing stored.
void BM_StrtolLoop1MiB(benchmark::State& state) {
    const std::string& text = mebibyte_file();
    for (auto _ : state) {
        long sum = 0;
        const char* p = text.c_str();
        const char* end = p + text.size();
        while (p < end) {
            char* next = nullptr;
            const long value = std::strtol(p, &next, 10);
            if (next == p) {
                ++p;
            } else {
                sum += value;
                p = next;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StrtolLoop1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
