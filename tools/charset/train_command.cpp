#include <filesystem>
#include <ostream>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "glyphs/training.h"

namespace charset_tool {

int RunTrain(const Arguments& args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed = ParseArguments(args, {"-o"}, {}, 1, 1);
    if (!parsed.values.count("-o")) throw UsageError("missing -o STROKES");
    const std::string& glyphsPath = parsed.positional[0];
    const std::string& strokesPath = parsed.values.at("-o");

    GlyphSet set;
    ReadGlyphs(glyphsPath, set);
    const auto folder = std::filesystem::absolute(strokesPath).parent_path();
    if (!std::filesystem::is_directory(folder))
        throw FileError("cannot write " + strokesPath + ": no folder " + folder.string());
    const std::u16string target = LayerPath(strokesPath);
    Train(set, target.c_str());
    RequireReadable(strokesPath);  // Train says nothing when it could not write

    out << "trained " << set.Glyphs.size() << " prototypes of " << set.Symbols.size()
        << " symbols into " << strokesPath << "\n";
    return ExitOk;
}

}  // namespace charset_tool
