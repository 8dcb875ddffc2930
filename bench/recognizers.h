// Engine recognizers for the benchmark and its tests, loaded from strokes files as the panel
// loads its own.
#pragma once

#include <filesystem>

#include "recognition/panel_feed.h"

namespace bench {

using recognition::Recognizer;

// A recognizer holding the prototypes of a strokes file, set up as the panel sets up its own.
// Throws std::runtime_error when the file cannot be read.
Recognizer LoadStrokesFile(const std::filesystem::path& file);

}  // namespace bench
