// The generator's commands: a test base from a hand file, or from a Hershey font.
#pragma once

#include <string>
#include <vector>

namespace handwriting {

// Runs the generator with its arguments (without the program name); returns the exit status and
// prints errors, in the form "FILE:LINE: what is wrong" for a bad hand file, on standard error.
int RunGenerator(const std::vector<std::string>& arguments);

}  // namespace handwriting
