#include "quality_report.h"

int main(int argc, char** argv) {
    return handwriting::RunQuality(std::vector<std::string>(argv + 1, argv + argc),
                                   VELOPIS_TEST_BASES_DIR, VELOPIS_DEFAULT_STROKES_DIR);
}
