// The quality command: every character set against every test base, as one table, and on
// request the most frequent wrong readings and the weakest symbols of each.
#pragma once

#include <string>
#include <vector>

namespace handwriting {

// velopis-quality [--bases DIR] [--strokes DIR] [--confusions]; returns the exit status.
// defaultBases and defaultStrokes are the build's test bases and the shipped sets.
int RunQuality(const std::vector<std::string>& arguments, const std::string& defaultBases,
               const std::string& defaultStrokes);

}  // namespace handwriting
