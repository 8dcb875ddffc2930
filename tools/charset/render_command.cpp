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
    const auto size = ContactSheetSize(set.Glyphs.size(), columns);
    if (!size)
        throw UsageError("the sheet of " + std::to_string(set.Glyphs.size()) +
                         " drawings would be taller than a PNG can be; give more --columns");
    // Row by row into the encoder: only one row of cells and the compressed bytes are in memory.
    platform::gdi::PngEncoder encoder(size->width, size->height);
    RenderContactSheet(set, columns,
                       [&](const platform::gdi::Surface& band) { return encoder.Append(band); });
    const std::vector<uint8_t> png = encoder.Finish();
    if (png.empty()) throw WriteError("cannot encode the sheet");
    const std::string& target = parsed.values.at("-o");
    WriteHostFile(target, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    out << "drew " << set.Glyphs.size() << " drawings into " << target << " (" << size->width
        << " by " << size->height << ")\n";
    return ExitOk;
}

}  // namespace charset_tool
