// velopis-accuracy: the accuracy benchmark of the default character sets.
//
//   velopis-accuracy [--alphabets DIR] [--defaults DIR] [--drawings N] [--seed S]
//                    [--heights LO-HI] [--spacing LO-HI] [--slant LO:HI] [--ways]
//
// DIR defaults to the repository's data/alphabets and data/defaults; N (drawings per symbol)
// to 200; S to 1; the writing's height (pixels) to 30-75; the pixels between pen samples to 1-6;
// the slant (degrees, positive leaning right) to -15:15.
// --ways also lists the ways of writing read right least often. Prints the report as Markdown.
#include <cstdlib>
#include <iostream>
#include <string>

#include "accuracy.h"
#include "alphabet/alphabet.h"

#ifndef VELOPIS_DATA_DIR
#define VELOPIS_DATA_DIR "data"
#endif

namespace {

// "LO-HI", two positive numbers, LO at most HI.
bench::Range Range(const std::string& text) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) throw std::invalid_argument(text);
    bench::Range r{std::stod(text.substr(0, dash)), std::stod(text.substr(dash + 1))};
    if (!(r.min > 0 && r.min <= r.max)) throw std::invalid_argument(text);
    return r;
}

// "LO:HI", two angles in degrees from -45 to 45, LO at most HI.
bench::Range Slant(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) throw std::invalid_argument(text);
    bench::Range r{std::stod(text.substr(0, colon)), std::stod(text.substr(colon + 1))};
    if (!(r.min >= -45 && r.min <= r.max && r.max <= 45)) throw std::invalid_argument(text);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchmarkOptions options;
    options.alphabets = std::filesystem::path(VELOPIS_DATA_DIR) / "alphabets";
    options.defaults = std::filesystem::path(VELOPIS_DATA_DIR) / "defaults";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "velopis-accuracy: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (arg == "--alphabets")
                options.alphabets = value();
            else if (arg == "--defaults")
                options.defaults = value();
            else if (arg == "--drawings")
                options.drawingsPerSymbol = std::stoi(value());
            else if (arg == "--seed")
                options.seed = std::stoull(value());
            else if (arg == "--ways")
                options.listWays = true;
            else if (arg == "--heights")
                options.heights = Range(value());
            else if (arg == "--spacing")
                options.spacing = Range(value());
            else if (arg == "--slant")
                options.slant = Slant(value());
            else {
                std::cerr << "usage: velopis-accuracy [--alphabets DIR] [--defaults DIR] "
                             "[--drawings N] [--seed S] [--heights LO-HI] [--spacing LO-HI] "
                             "[--slant LO:HI] "
                             "[--ways]\n";
                return 2;
            }
        } catch (const std::logic_error&) {
            std::cerr << "velopis-accuracy: " << arg << " needs a number (or LO-HI, LO:HI)\n";
            return 2;
        }
    }
    if (options.drawingsPerSymbol < 1) {
        std::cerr << "velopis-accuracy: --drawings must be at least 1\n";
        return 2;
    }
    try {
        std::cout << bench::FormatReport(bench::RunBenchmark(options), options);
    } catch (const std::exception& e) {
        std::cerr << "velopis-accuracy: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
