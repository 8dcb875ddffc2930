#include <ostream>
#include <stdexcept>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "charset/inkml.h"

namespace charset_tool {

namespace {

bool LooksLikeXml(const std::string& bytes) {
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return pos < bytes.size() && bytes[pos] == '<';
}

}  // namespace

int RunConvert(const Arguments& args, std::ostream& out, std::ostream& err) {
    const ParsedArguments parsed = ParseArguments(args, {}, {"--fit", "--lowercase"}, 2, 2);
    const std::string& in = parsed.positional[0];
    const std::string& target = parsed.positional[1];
    const std::string bytes = ReadHostFile(in);

    if (LooksLikeXml(bytes)) {
        GlyphSet set;
        InkmlImport import;
        try {
            import = ReadInkml(bytes, parsed.flags.count("--fit") > 0,
                               parsed.flags.count("--lowercase") > 0, set);
        } catch (const std::runtime_error& e) {
            err << "velopis-charset convert: " << in << ": " << e.what() << "\n";
            return ExitBadInput;
        }
        for (const std::string& why : import.skipped) err << "skipped: " << why << "\n";
        const std::u16string path = LayerPath(target);
        if (!set.WriteGlyphsFile(path.c_str())) throw WriteError("cannot write " + target);
        out << "wrote " << import.drawings << " drawings of " << set.Symbols.size()
            << " symbols to the glyphs file " << target << "\n";
        return ExitOk;
    }
    if (parsed.flags.count("--fit") || parsed.flags.count("--lowercase"))
        throw UsageError("--fit and --lowercase apply to InkML input only");
    GlyphSet set;
    ReadGlyphs(in, set);
    std::string inkml;
    try {
        inkml = WriteInkml(set);
    } catch (const std::runtime_error& e) {
        err << "velopis-charset convert: " << in << ": " << e.what() << "; nothing was written\n";
        return ExitDamaged;
    }
    WriteHostFile(target, inkml);
    out << "wrote " << set.Glyphs.size() << " drawings of " << set.Symbols.size()
        << " symbols to the InkML file " << target << "\n";
    return ExitOk;
}

}  // namespace charset_tool
