// Any command line splits without fault, never into more characters than it holds.
#include <cstdint>
#include <cstdlib>

#include "command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto args = platform::SplitCommandLine(line);
    size_t total = 0;
    for (const auto& a : args) total += a.size();
    if (total > line.size()) std::abort();  // splitting never adds characters
    return 0;
}
