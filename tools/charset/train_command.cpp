#include <filesystem>
#include <ostream>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/file_check.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "glyphs/training.h"

namespace charset_tool {

int RunTrain(const Arguments& args, std::ostream& out, std::ostream& err) {
    const ParsedArguments parsed = ParseArguments(args, {"-o"}, {}, 1, 1);
    if (!parsed.values.count("-o")) throw UsageError("missing -o STROKES");
    const std::string& glyphsPath = parsed.positional[0];
    const std::string& strokesPath = parsed.values.at("-o");

    // Prototypes are built only from a sound file: the product's reader would load what it can
    // of binary or UTF-16 text, and the set would be trained from noise.
    const std::string bytes = ReadHostFile(glyphsPath);
    const GlyphsFileContent content = CheckGlyphsText(bytes);
    if (DetectFileKind(bytes) != FileKind::Glyphs || !content.problems.empty()) {
        err << "velopis-charset train: " << glyphsPath
            << " is not a sound glyphs file ('velopis-charset check' says where); nothing "
               "was written\n";
        return ExitDamaged;
    }

    GlyphSet set;
    ReadGlyphs(glyphsPath, set);
    const auto folder = std::filesystem::absolute(strokesPath).parent_path();
    if (!std::filesystem::is_directory(folder))
        throw WriteError("cannot write " + strokesPath + ": no folder " + folder.string());
    const std::u16string target = LayerPath(strokesPath);
    bool saved = false;
    Train(set, target.c_str(), &saved);
    if (!saved) throw WriteError("cannot write " + strokesPath);

    out << "trained " << set.Glyphs.size() << " prototypes of " << set.Symbols.size()
        << " symbols into " << strokesPath << "\n";
    return ExitOk;
}

}  // namespace charset_tool
