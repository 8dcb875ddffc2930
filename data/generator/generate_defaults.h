// Generating the shipped default files of the five character sets from their alphabet sources:
// the glyphs file of each set (its default glyphs, written by the panel's own glyphs-file writer)
// and the strokes file trained from it (by the panel's own training).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sets {

// The file stems of the five sets, in the panel's set order.
const std::vector<std::string>& SetStems();

// Reads <alphabets>/<stem>.txt for every set and writes __trov_glyphs_<stem>.txt and
// __trov_strokes_<stem>.txt into outDir (which must exist). Returns the files written. Throws
// AlphabetError for a bad source, std::runtime_error for a file that cannot be written.
std::vector<std::filesystem::path> GenerateDefaults(const std::filesystem::path& alphabets,
                                                    const std::filesystem::path& outDir);

}  // namespace sets
