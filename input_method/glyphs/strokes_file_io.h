// The callbacks through which the engine reads and writes a strokes file, and the load and save
// built on them. The context of both callbacks is a stream (PFILE*) opened by the caller, who
// closes it after the engine call returns.
#pragma once

#include <platform/wintypes.h>
#include <trov_qt.h>

#include <cstdint>

// trov_write_fn: writes length bytes of data to the stream (element size 1, count length) and
// returns the number of elements written.
int32_t WriteFileCallback(void* file, const uint8_t* data, uint32_t length);

// trov_read_fn: with a null buffer stores the stream's total length through result and leaves
// its position where it was; otherwise reads up to length bytes into buffer and stores the
// number read. Returns what it stored.
int32_t ReadFileCallback(void* file, uint8_t* buffer, uint32_t length, uint32_t* result);

// Opens path for reading in text mode and adds the prototypes it holds to recognizer; a file that
// cannot be opened adds nothing.
void LoadStrokesFromFile(Trov_recognizer_impl* recognizer, LPCWSTR path);
// Writes the recognizer's prototypes over path ("w"); the old file is replaced only once the new
// text is complete, and is left as it was when path cannot be opened or stored (false).
bool SaveStrokesToFile(Trov_recognizer_impl* recognizer, LPCWSTR path);
