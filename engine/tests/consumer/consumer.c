/* Learns a stroke, recognises it again and saves: exit status 0 when all of it works. */
#include <stdio.h>
#include <string.h>
#include <trov_qt.h>

static const char expected[] =
    "# Charset, 1 character prototypes\n7 81 80 84 32 49 46 49 0 0 0 \n"
    "# Character 0x6c 'l'\n108 0 1 5 5 5 9 4 0 1 0 1 0 1 0 1 ";

static char saved[256];

static int32_t keep(void* context, const uint8_t* data, uint32_t length) {
    (void)context;
    if (length < sizeof saved) memcpy(saved, data, length);
    return 0;
}

static void stroke(Trov_recognizer_impl* r) {
    const int32_t points[4] = {5, 5, 5, 9};
    trov_pen_down(r);
    trov_pen_move(r, points, 2);
    trov_pen_up(r);
}

int main(void) {
    Trov_recognizer_impl* r = NULL;
    Symbol_value symbol = {0, 'l', 0};
    Match_record records[1];
    int32_t count = 0, begin = 0, end = 0;
    if (trov_create(&r) != TROV_OK) return 1;
    trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
    stroke(r);
    if (trov_add_symbol(r, 0, 3, symbol) != TROV_OK) return 2;
    stroke(r);
    trov_match_single_symbol(r, records, 1, &count, &begin, &end);
    if (count != 1 || records[0].code != 'l' || records[0].score != 1200) return 3;
    trov_save_recognizer_data(r, keep, NULL);
    trov_destroy(r);
    if (strcmp(saved, expected) != 0) {
        fprintf(stderr, "saved:\n%s\n", saved);
        return 4;
    }
    return 0;
}
