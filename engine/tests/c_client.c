/* A client written in C: the interface header compiles as C, and a learn, match and save round
 * goes through it. */
#include "c_client.h"

#include <string.h>

#include "trov_qt.h"

struct Buffer {
    char text[256];
    uint32_t length;
    int writes;
};

static int32_t keep_text(void* context, const uint8_t* data, uint32_t length) {
    struct Buffer* buffer = (struct Buffer*)context;
    buffer->writes += 1;
    if (length < sizeof buffer->text) {
        memcpy(buffer->text, data, length);
        buffer->length = length;
    }
    return 0;
}

static void draw_line(Trov_recognizer_impl* r) {
    const int32_t from[2] = {10, 10};
    const int32_t to[2] = {30, 10};
    trov_pen_down(r);
    trov_pen_move(r, from, 1);
    trov_pen_move(r, to, 1);
    trov_pen_up(r);
}

const char* c_client_round(void) {
    static struct Buffer saved;
    Trov_recognizer_impl* r = NULL;
    int32_t begin = 0, end = 0, count = 0, match_begin = 0, match_end = 0;
    Match_record records[2];
    Symbol_value symbol;

    if (trov_create(&r) != TROV_OK) return "create failed";
    trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
    trov_get_sequence_id(r, &begin);
    draw_line(r);
    trov_get_sequence_id(r, &end);
    symbol.kind = 0;
    symbol.code = 'z';
    symbol.padding = 0;
    if (trov_add_symbol(r, (uint32_t)begin, (uint32_t)end, symbol) != TROV_OK) {
        return "add_symbol failed";
    }
    draw_line(r);
    trov_match_single_symbol(r, records, 2, &count, &match_begin, &match_end);
    if (count != 1 || records[0].code != 'z' || records[0].score != 1200) return "wrong match";
    if (match_begin != 5 || match_end != 8) return "wrong ids";
    memset(&saved, 0, sizeof saved);
    trov_save_recognizer_data(r, keep_text, &saved);
    trov_destroy(r);
    if (saved.writes != 1) return "not one write";
    return saved.text;
}
