// Test bases as glyphs files, the product's own format, so that every tool of the character sets
// (check, render, recognize, confusion) reads them as it reads the default files.
#pragma once

#include <string>
#include <vector>

#include "writer.h"

namespace handwriting {

// Writes the drawings in order, one record each; file coordinates are the zone's pixels. Throws
// charset_tool::FileError when the file cannot be written, std::runtime_error for a drawing of
// more entries than the glyphs file reader keeps.
void WriteDrawings(const std::vector<Drawing>& drawings, const std::string& hostPath);

// Reads a glyphs file back into drawings (FileError when it cannot be read).
std::vector<Drawing> ReadDrawings(const std::string& hostPath);

}  // namespace handwriting
