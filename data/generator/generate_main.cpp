// velopis-sets-generate ALPHABETS OUT: writes the default glyphs and strokes files of the five
// sets from the alphabet sources in ALPHABETS into OUT. The build target `default_charsets` runs
// it over data/alphabets into data/defaults.
#include <iostream>

#include "alphabet/alphabet.h"
#include "generate_defaults.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velopis-sets-generate ALPHABETS OUT\n";
        return 2;
    }
    try {
        for (const auto& file : sets::GenerateDefaults(argv[1], argv[2]))
            std::cout << "wrote " << file.string() << "\n";
    } catch (const sets::AlphabetError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "velopis-sets-generate: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
