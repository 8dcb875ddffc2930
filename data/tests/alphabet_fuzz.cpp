// Any source text either parses or is refused with an AlphabetError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alphabet/alphabet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        sets::ParseAlphabet(std::string_view(reinterpret_cast<const char*>(data), size),
                            "fuzz.txt");
    } catch (const sets::AlphabetError&) {
    }
    return 0;
}
