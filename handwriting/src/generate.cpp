#include "generate.h"

#include <cstdint>
#include <iostream>
#include <stdexcept>

#include "charset/host_files.h"
#include "glyphs_output.h"
#include "hand_file.h"
#include "hershey_font.h"
#include "writer.h"

namespace handwriting {
namespace {

constexpr const char* Usage =
    "usage: velopis-handwriting hands HANDFILE -o GLYPHS [--per-symbol N] [--seed N]\n"
    "       velopis-handwriting font FONT.jhf --symbols TEXT -o GLYPHS [--digits]\n"
    "                           [--per-symbol N] [--seed N]\n"
    "Writes a test base: every symbol written N times (default 24 from a hand file, 20 from a\n"
    "font) by writers of their own, as a glyphs file in the zone's pixels (the letters zone, or\n"
    "with --digits the digits zone). The same seed gives the same drawings.\n";

struct Options {
    std::string command, input, output, symbols;
    int perSymbol = 0;
    uint64_t seed = 1;
    bool digits = false;
};

Options Parse(const std::vector<std::string>& args) {
    Options o;
    if (args.size() < 2) throw std::invalid_argument("a command and its input are needed");
    o.command = args[0];
    o.input = args[1];
    if (o.command != "hands" && o.command != "font")
        throw std::invalid_argument("unknown command '" + o.command + "'");
    for (size_t i = 2; i < args.size(); ++i) {
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
            return args[++i];
        };
        auto number = [&](const std::string& text, long long low, long long high) {
            size_t used = 0;
            long long n = 0;
            try {
                n = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || n < low || n > high)
                throw std::invalid_argument("'" + text + "' is not a number from " +
                                            std::to_string(low) + " to " + std::to_string(high));
            return n;
        };
        if (args[i] == "-o")
            o.output = value();
        else if (args[i] == "--per-symbol")
            o.perSymbol = static_cast<int>(number(value(), 1, 1000));
        else if (args[i] == "--seed")
            o.seed = static_cast<uint64_t>(number(value(), 0, INT64_MAX));
        else if (args[i] == "--symbols" && o.command == "font")
            o.symbols = value();
        else if (args[i] == "--digits" && o.command == "font")
            o.digits = true;
        else
            throw std::invalid_argument("unknown option '" + args[i] + "'");
    }
    if (o.output.empty()) throw std::invalid_argument("-o GLYPHS is needed");
    if (o.command == "font" && o.symbols.empty())
        throw std::invalid_argument("--symbols is needed");
    if (o.perSymbol == 0) o.perSymbol = o.command == "hands" ? 24 : 20;
    return o;
}

// The Latin fonts of the package hold ASCII from the space on, one glyph a line.
ShapeSet FontSet(const Options& o) {
    const std::vector<FontGlyph> font = ReadHersheyFont(o.input);
    const std::u16string symbols = charset_tool::Utf16(o.symbols);
    std::vector<size_t> glyphOf;
    for (char16_t c : symbols) {
        if (c < 0x20 || c > 0x7E) throw std::invalid_argument("--symbols must be printable ASCII");
        glyphOf.push_back(c - 0x20);
    }
    const std::string name = o.input.substr(o.input.find_last_of('/') + 1);
    return FontShapes(font, symbols, glyphOf, 'H' - 0x20, 'x' - 0x20,
                      o.digits ? Zone::Digits : Zone::Letters, name);
}

}  // namespace

int RunGenerator(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << Usage;
        return 0;
    }
    Options options;
    try {
        options = Parse(arguments);
    } catch (const std::invalid_argument& e) {
        std::cerr << "velopis-handwriting: " << e.what() << "\n" << Usage;
        return 2;
    }
    try {
        const ShapeSet set =
            options.command == "hands" ? ReadHandFile(options.input) : FontSet(options);
        WriteDrawings(WriteTestBase(set, options.perSymbol, options.seed), options.output);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace handwriting
