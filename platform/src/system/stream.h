// Inside the layer: the wide stream's state, shared by the open/close and byte operations
// (stream.cpp), the formatted output (wide_print.cpp) and input (wide_scan.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file.h"

struct PFILE {
    std::filesystem::path target;
    std::string bytes;  // the whole content; written to the target at fclose when it changes
    size_t pos = 0;
    bool readable = false;
    bool writable = false;
    bool append = false;
    bool binary = false;
    bool replace = false;      // fclose must store the content ("w" always, others once written)
    bool at_end = false;       // feof
    char16_t pending_low = 0;  // second half of a character read as a surrogate pair
    // Where the last StreamGetWide started, for StreamUngetWide.
    size_t last_pos = 0;
    char16_t last_pending = 0;
};

namespace platform {

// Writes bytes at the stream's position (at the end in append mode); false when not writable.
bool StreamWrite(PFILE* stream, std::string_view bytes);
// Encodes UTF-16 text as the stream's mode says and writes it.
bool StreamWriteWide(PFILE* stream, std::u16string_view text);
// The next UTF-16 code unit, or WEOF (feof set) at the end or when not readable.
wint_t StreamGetWide(PFILE* stream);
// Puts back the unit just read by StreamGetWide (one level; nothing after WEOF).
void StreamUngetWide(PFILE* stream, wint_t unit);

// Streams opened before a reset are no longer counted as open.
void ForgetOpenStreams();

}  // namespace platform
