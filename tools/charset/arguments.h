// Splitting a command's arguments into positional ones, options with a value and flags.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "charset/command.h"

namespace charset_tool {

struct ParsedArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // "-o" -> "out.txt"
    std::set<std::string> flags;                // "--json"
};

// valueOptions take the next argument as their value ("-o FILE"); flagOptions stand alone. An
// unknown option, a missing value or a positional count outside [minPositional, maxPositional]
// throws UsageError. (--help is handled before a command runs.)
ParsedArguments ParseArguments(const Arguments& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions, size_t minPositional,
                               size_t maxPositional);

}  // namespace charset_tool
