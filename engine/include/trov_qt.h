/* trov_qt: the handwriting recognition engine, as a plain C interface.
 *
 * A recognizer is an opaque object created by trov_create and owned by the caller until
 * trov_destroy. The caller feeds it pen strokes (trov_pen_down, trov_pen_move, trov_pen_up),
 * names spans of that input by sequence ids (trov_get_sequence_id: a count of pen events),
 * teaches the newest stroke as a character (trov_add_symbol), asks for the characters the newest
 * stroke matches (trov_match_single_symbol) and saves or loads its character prototypes as text
 * through callbacks it supplies for that one call (trov_save_recognizer_data,
 * trov_load_recognizer_data).
 *
 * Every function returns one of the TROV_ result codes. Every function except trov_create and
 * trov_destroy returns TROV_INVALID_ARGUMENT for a null recognizer, before anything else happens.
 * trov_destroy accepts null. No pointer passed in is kept after the call returns; the callbacks
 * are called only during the call they were given to, with the caller's context untouched.
 *
 * A recognizer is used by one thread at a time; different recognizers share nothing.
 *
 * An allocation failure other than trov_create's own has no error return: the engine shows the
 * message box "out of memory" and ends the process with exit status 1.
 *
 * The header compiles as C and as C++.
 */
#ifndef TROV_QT_H
#define TROV_QT_H

#include <stddef.h>
#include <stdint.h>

#if defined(TROV_QT_BUILD)
#define TROV_API __attribute__((visibility("default")))
#else
#define TROV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The recognizer, opaque to callers. */
typedef struct Trov_recognizer_impl Trov_recognizer_impl;

/* A character as the engine is given it. Kinds 0 and 1 carry their value in code; kind 2 carries
 * a 32-bit value in code and padding together. The engine reads only code. */
typedef struct Symbol_value {
    int32_t kind;
    uint16_t code;    /* a UTF-16 code unit */
    uint16_t padding; /* unused by kinds 0 and 1 */
} Symbol_value;

/* One candidate of a match: kind is always 0, code the low 16 bits of the prototype's symbol,
 * padding 0, score lower for a better match (1200 for identical strokes, at most 200000). */
typedef struct Match_record {
    int32_t kind;
    uint16_t code;
    uint16_t padding;
    int32_t score;
} Match_record;

#ifdef __cplusplus
#define TROV_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define TROV_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif
TROV_STATIC_ASSERT(sizeof(Symbol_value) == 8, "Symbol_value is 8 bytes");
TROV_STATIC_ASSERT(offsetof(Symbol_value, kind) == 0, "Symbol_value.kind at 0");
TROV_STATIC_ASSERT(offsetof(Symbol_value, code) == 4, "Symbol_value.code at 4");
TROV_STATIC_ASSERT(offsetof(Symbol_value, padding) == 6, "Symbol_value.padding at 6");
TROV_STATIC_ASSERT(sizeof(Match_record) == 12, "Match_record is 12 bytes");
TROV_STATIC_ASSERT(offsetof(Match_record, kind) == 0, "Match_record.kind at 0");
TROV_STATIC_ASSERT(offsetof(Match_record, code) == 4, "Match_record.code at 4");
TROV_STATIC_ASSERT(offsetof(Match_record, padding) == 6, "Match_record.padding at 6");
TROV_STATIC_ASSERT(offsetof(Match_record, score) == 8, "Match_record.score at 8");
#undef TROV_STATIC_ASSERT

/* Read callback of a load. Called exactly twice per load: first with a null buffer, when it
 * stores through result the total number of bytes available (leaving its position as it was);
 * then with a buffer of length bytes, when it copies up to length bytes into it and stores the
 * number copied through result. The engine ignores its return value. */
typedef int32_t (*trov_read_fn)(void* context, uint8_t* buffer, uint32_t length, uint32_t* result);

/* Write callback of a save: called once, with the whole text, after the last byte is produced.
 * The engine ignores its return value. */
typedef int32_t (*trov_write_fn)(void* context, const uint8_t* data, uint32_t length);

/* Result codes. */
enum { TROV_OK = 0, TROV_NO_MEMORY = 1, TROV_INVALID_ARGUMENT = 2, TROV_NO_STROKE = 3 };

/* Creates a recognizer and stores it through out (which must be valid); on allocation failure
 * stores null and returns TROV_NO_MEMORY. */
TROV_API int32_t trov_create(Trov_recognizer_impl** out);

/* Frees the recognizer with its strokes, prototypes and last match. Null is ignored. Always
 * TROV_OK. Prototypes are not saved. */
TROV_API int32_t trov_destroy(Trov_recognizer_impl* recognizer);

/* Points of later trov_pen_move calls become (trunc(x_scale * x) + x_offset,
 * trunc(y * y_scale) + y_offset), the product in single precision. Before the first call the
 * transform is the identity. */
TROV_API int32_t trov_set_coord_transform(Trov_recognizer_impl* recognizer, float x_scale,
                                          float y_scale, int32_t x_offset, int32_t y_offset);

/* Pen events; each counts one event of the sequence id. trov_pen_down begins a new stroke,
 * trov_pen_up closes it. */
TROV_API int32_t trov_pen_down(Trov_recognizer_impl* recognizer);
TROV_API int32_t trov_pen_up(Trov_recognizer_impl* recognizer);

/* Adds count points, given as count pairs x0, y0, x1, y1 ..., to the newest stroke. A null
 * points array or a count of 0 or less is an empty list. */
TROV_API int32_t trov_pen_move(Trov_recognizer_impl* recognizer, const int32_t* points,
                               int32_t count);

/* Stores the current sequence id through out; TROV_INVALID_ARGUMENT if out is null. */
TROV_API int32_t trov_get_sequence_id(Trov_recognizer_impl* recognizer, int32_t* out);

/* Teaches the newest stroke as symbol.code, given the caller's sequence ids read just before its
 * pen-down (begin) and just after its pen-up (end). TROV_NO_STROKE if that stroke did not begin
 * after begin; nothing is added then. */
TROV_API int32_t trov_add_symbol(Trov_recognizer_impl* recognizer, uint32_t begin, uint32_t end,
                                 Symbol_value symbol);

/* Matches the newest stroke against the prototypes. Copies the first min(matches, capacity)
 * candidates, best first, to records and stores the total number of matches (not limited by
 * capacity) through count. Stores the matched stroke's sequence ids through begin and end, or the
 * current sequence id through both when nothing matched. count, begin and end must be valid; a
 * null records array or a negative capacity is taken as capacity 0. */
TROV_API int32_t trov_match_single_symbol(Trov_recognizer_impl* recognizer, Match_record* records,
                                          int32_t capacity, int32_t* count, int32_t* begin,
                                          int32_t* end);

/* Writes the prototypes as text with one call of write; TROV_INVALID_ARGUMENT if write is
 * null. */
TROV_API int32_t trov_save_recognizer_data(Trov_recognizer_impl* recognizer, trov_write_fn write,
                                           void* context);

/* Reads at most 1 MiB of text with two calls of read and adds the prototypes it holds to the
 * recognizer's; TROV_INVALID_ARGUMENT if read is null. Malformed text is not an error. */
TROV_API int32_t trov_load_recognizer_data(Trov_recognizer_impl* recognizer, trov_read_fn read,
                                           void* context);

#ifdef __cplusplus
}
#endif

#endif /* TROV_QT_H */
