#include <ostream>
#include <string>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/contact_sheet.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"

namespace charset_tool {

int RunRender(const Arguments& args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed = ParseArguments(args, {"-o", "--columns"}, {}, 1, 1);
    if (!parsed.values.count("-o")) throw UsageError("missing -o SHEET.png");
    int columns = 10;
    if (parsed.values.count("--columns")) {
        const std::string& text = parsed.values.at("--columns");
        size_t used = 0;
        try {
            columns = std::stoi(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || columns < 1 || columns > 1000)
            throw UsageError("--columns takes a number from 1 to 1000");
    }
    GlyphSet set;
    ReadGlyphs(parsed.positional[0], set);
    const auto sheet = RenderContactSheet(set, columns);
    const std::vector<uint8_t> png = platform::gdi::EncodePng(sheet);
    if (png.empty()) throw FileError("cannot encode the sheet");
    const std::string& target = parsed.values.at("-o");
    WriteHostFile(target, std::string(png.begin(), png.end()));
    out << "drew " << set.Glyphs.size() << " drawings into " << target << " (" << sheet.width
        << " by " << sheet.height << ")\n";
    return ExitOk;
}

}  // namespace charset_tool
