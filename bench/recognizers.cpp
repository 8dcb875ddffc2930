#include "recognizers.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

Recognizer LoadStrokesFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return recognition::LoadRecognizer(text.str());
}

}  // namespace bench
