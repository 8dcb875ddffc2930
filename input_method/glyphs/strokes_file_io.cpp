#include "glyphs/strokes_file_io.h"

#include <platform/file.h>

int32_t WriteFileCallback(void* file, const uint8_t* data, uint32_t length) {
    return static_cast<int32_t>(fwrite(data, 1, length, static_cast<PFILE*>(file)));
}

int32_t ReadFileCallback(void* file, uint8_t* buffer, uint32_t length, uint32_t* result) {
    auto* stream = static_cast<PFILE*>(file);
    if (!buffer) {
        const long position = ftell(stream);
        fseek(stream, 0, SEEK_END);
        const long size = ftell(stream);
        fseek(stream, position, SEEK_SET);
        *result = size > 0 ? static_cast<uint32_t>(size) : 0;
    } else {
        *result = static_cast<uint32_t>(fread(buffer, 1, length, stream));
    }
    return static_cast<int32_t>(*result);
}

void LoadStrokesFromFile(Trov_recognizer_impl* recognizer, LPCWSTR path) {
    PFILE* file = _wfopen(path, u"r");
    if (!file) return;
    trov_load_recognizer_data(recognizer, ReadFileCallback, file);
    fclose(file);
}

bool SaveStrokesToFile(Trov_recognizer_impl* recognizer, LPCWSTR path) {
    PFILE* file = _wfopen(path, u"w");
    if (!file) return false;
    trov_save_recognizer_data(recognizer, WriteFileCallback, file);
    return fclose(file) == 0;
}
