#include "recognizers.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

struct TextSource {
    std::string text;
    size_t position = 0;
};

// The engine's read callback over text in memory: with no buffer, the length still to read.
int32_t ReadText(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    auto* source = static_cast<TextSource*>(context);
    if (buffer == nullptr) {
        *result = static_cast<uint32_t>(source->text.size() - source->position);
        return 0;
    }
    size_t n = std::min<size_t>(length, source->text.size() - source->position);
    std::memcpy(buffer, source->text.data() + source->position, n);
    source->position += n;
    *result = static_cast<uint32_t>(n);
    return 0;
}

}  // namespace

Recognizer LoadStrokesFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    TextSource source{text.str()};
    Trov_recognizer_impl* r = nullptr;
    if (trov_create(&r) != TROV_OK) throw std::runtime_error("no recognizer could be made");
    Recognizer owned(r);
    trov_set_coord_transform(r, 1.0f, 1.0f, 0, 0);
    trov_load_recognizer_data(r, ReadText, &source);
    return owned;
}

}  // namespace bench
