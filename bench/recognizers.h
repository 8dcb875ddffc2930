// Engine recognizers for the benchmark and its tests: owned handles, loaded from strokes files.
#pragma once

#include <trov_qt.h>

#include <filesystem>
#include <memory>

namespace bench {

struct RecognizerFree {
    void operator()(Trov_recognizer_impl* r) const { trov_destroy(r); }
};
using Recognizer = std::unique_ptr<Trov_recognizer_impl, RecognizerFree>;

// A recognizer set up as the panel sets up its own (scales 1, offsets 0) holding the prototypes
// of a strokes file. Throws std::runtime_error when the file cannot be read.
Recognizer LoadStrokesFile(const std::filesystem::path& file);

}  // namespace bench
