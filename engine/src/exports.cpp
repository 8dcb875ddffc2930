// The eleven exports: each checks its arguments and hands over to the recognizer. Exceptions
// never cross this boundary; an allocation failure ends here in the out-of-memory rule.
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "io_adapter.h"
#include "out_of_memory.h"
#include "recognizer.h"
#include "trov_qt.h"

namespace {

template <class Body>
int32_t guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        trov::out_of_memory();
    } catch (const std::length_error&) {
        trov::out_of_memory();  // a container asked for more than it can ever hold
    }
}

}  // namespace

extern "C" {

TROV_API int32_t trov_create(Trov_recognizer_impl** out) {
    if (out == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    *out = new (std::nothrow) Trov_recognizer_impl();
    return *out == nullptr ? TROV_NO_MEMORY : TROV_OK;
}

TROV_API int32_t trov_destroy(Trov_recognizer_impl* recognizer) {
    delete recognizer;
    return TROV_OK;
}

TROV_API int32_t trov_set_coord_transform(Trov_recognizer_impl* recognizer, float x_scale,
                                          float y_scale, int32_t x_offset, int32_t y_offset) {
    if (recognizer == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return recognizer->set_coord_scale(x_scale, y_scale, x_offset, y_offset);
}

TROV_API int32_t trov_pen_down(Trov_recognizer_impl* recognizer) {
    if (recognizer == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return guarded([&] { return recognizer->pen_down(); });
}

TROV_API int32_t trov_pen_up(Trov_recognizer_impl* recognizer) {
    if (recognizer == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    // Closing a short stroke may allocate its one step.
    return guarded([&] { return recognizer->pen_up(); });
}

TROV_API int32_t trov_pen_move(Trov_recognizer_impl* recognizer, const int32_t* points,
                               int32_t count) {
    if (recognizer == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return guarded([&] {
        std::vector<trov::Point> list;
        if (points != nullptr && count > 0) {
            list.resize(static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < list.size(); ++i) {
                list[i] = {points[2 * i], points[2 * i + 1]};
            }
        }
        return recognizer->pen_move(list);
    });
}

TROV_API int32_t trov_get_sequence_id(Trov_recognizer_impl* recognizer, int32_t* out) {
    if (recognizer == nullptr || out == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    *out = recognizer->get_sequence_id();
    return TROV_OK;
}

TROV_API int32_t trov_add_symbol(Trov_recognizer_impl* recognizer, uint32_t begin, uint32_t end,
                                 Symbol_value symbol) {
    if (recognizer == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return guarded([&] { return recognizer->add_symbol(begin, end, symbol); });
}

TROV_API int32_t trov_match_single_symbol(Trov_recognizer_impl* recognizer, Match_record* records,
                                          int32_t capacity, int32_t* count, int32_t* begin,
                                          int32_t* end) {
    if (recognizer == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return guarded([&] {
        std::vector<Match_record> matches;
        const int32_t result = recognizer->match_single_symbol(matches, *begin, *end);
        const std::size_t room = records == nullptr || capacity < 0 ? 0 : capacity;
        const std::size_t copied = std::min(matches.size(), room);
        if (copied != 0) {
            std::memcpy(records, matches.data(), copied * sizeof(Match_record));
        }
        // The total, not limited by capacity.
        *count = static_cast<int32_t>(matches.size());
        return result;
    });
}

TROV_API int32_t trov_save_recognizer_data(Trov_recognizer_impl* recognizer, trov_write_fn write,
                                           void* context) {
    if (recognizer == nullptr || write == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return guarded([&] { return recognizer->save_recognizer_data({nullptr, write, context}); });
}

TROV_API int32_t trov_load_recognizer_data(Trov_recognizer_impl* recognizer, trov_read_fn read,
                                           void* context) {
    if (recognizer == nullptr || read == nullptr) {
        return TROV_INVALID_ARGUMENT;
    }
    return guarded([&] { return recognizer->load_recognizer_data({read, nullptr, context}); });
}

}  // extern "C"
