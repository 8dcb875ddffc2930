// Any bytes as a data file: load, save, load the saved text again and save it again (the two
// saves must agree whenever the first fits the reader's limit), then match strokes against
// whatever was loaded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "trov_qt.h"

namespace {

struct Input {
    const uint8_t* data;
    std::size_t size;
};

int32_t read_input(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    const auto* in = static_cast<const Input*>(context);
    if (buffer == nullptr) {
        *result = static_cast<uint32_t>(in->size);
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(length, in->size);
    std::memcpy(buffer, in->data, n);
    *result = static_cast<uint32_t>(n);
    return 0;
}

int32_t keep_output(void* context, const uint8_t* data, uint32_t length) {
    static_cast<std::string*>(context)->assign(reinterpret_cast<const char*>(data), length);
    return 0;
}

std::string load_and_save(Trov_recognizer_impl* r, const uint8_t* data, std::size_t size) {
    Input in{data, size};
    trov_load_recognizer_data(r, read_input, &in);
    std::string out;
    trov_save_recognizer_data(r, keep_output, &out);
    return out;
}

void match(Trov_recognizer_impl* r, const int32_t* points, int32_t count) {
    trov_pen_down(r);
    trov_pen_move(r, points, count);
    trov_pen_up(r);
    Match_record records[8];
    int32_t found = 0, begin = 0, end = 0;
    trov_match_single_symbol(r, records, 8, &found, &begin, &end);
    if (found < 0) {
        std::abort();
    }
    for (int32_t i = 0; i < std::min(found, 8); ++i) {
        if (records[i].score < 0 || records[i].score > 200000 || records[i].kind != 0) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Trov_recognizer_impl* first = nullptr;
    trov_create(&first);
    trov_set_coord_transform(first, 1.0f, 1.0f, 0, 0);
    const std::string saved = load_and_save(first, data, size);

    if (saved.size() <= 1048576) {
        Trov_recognizer_impl* second = nullptr;
        trov_create(&second);
        const std::string again =
            load_and_save(second, reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
        if (again != saved) {
            std::abort();
        }
        trov_destroy(second);
    }

    const int32_t line[] = {10, 10, 30, 10};
    match(first, line, 2);
    // A stroke made of the input's first bytes, as small coordinates.
    int32_t points[32];
    const int32_t count = static_cast<int32_t>(std::min<std::size_t>(size, 32) / 2);
    for (int32_t i = 0; i < 2 * count; ++i) {
        points[i] = data[i] % 64;
    }
    match(first, points, count);
    trov_destroy(first);
    return 0;
}
