// Inside the layer: the command line CreateProcessA hands a started program, split as the
// platform's programs split it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments of a command line by the rules that CreateProcessA states in <platform/desktop.h>.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace platform
