#include <ostream>
#include <set>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/file_check.h"
#include "charset/host_files.h"

namespace charset_tool {

namespace {

void PrintProblems(const std::vector<Problem>& problems, const char* recordName,
                   std::ostream& out) {
    for (const Problem& p : problems) {
        out << "damaged: ";
        if (p.record) out << recordName << " " << p.record << ", ";
        if (p.line) out << "line " << p.line << ": ";
        out << p.message << "\n";
    }
}

std::string SymbolList(const std::u16string& symbols) {
    std::string list;
    for (char16_t c : symbols) {
        if (!list.empty()) list += ' ';
        list += Utf8(c);
    }
    return list;
}

}  // namespace

int RunCheck(const Arguments& args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed = ParseArguments(args, {}, {}, 1, 1);
    const std::string& path = parsed.positional[0];
    const std::string bytes = ReadHostFile(path);

    switch (DetectFileKind(bytes)) {
        case FileKind::Glyphs: {
            const GlyphsFileContent c = CheckGlyphsText(bytes);
            out << path << ": glyphs file, " << c.drawings << " drawings of " << c.symbols.size()
                << " symbols, " << c.penStrokes << " pen strokes, " << c.points << " points\n";
            if (!c.symbols.empty()) out << "symbols: " << SymbolList(c.symbols) << "\n";
            PrintProblems(c.problems, "record", out);
            return c.problems.empty() ? ExitOk : ExitDamaged;
        }
        case FileKind::Strokes: {
            const StrokesFileContent c = CheckStrokesText(bytes);
            std::u16string symbols;
            size_t strokes = 0, steps = 0;
            for (const PrototypeRecord& p : c.prototypes) {
                const char16_t s = static_cast<char16_t>(p.symbol);
                if (symbols.find(s) == std::u16string::npos) symbols += s;
                strokes += p.strokes.size();
                for (const StrokeRecord& st : p.strokes) steps += st.steps.size() + 1;
            }
            out << path << ": strokes file, " << c.prototypes.size() << " prototypes of "
                << symbols.size() << " symbols, " << strokes << " strokes, " << steps
                << " points\n";
            if (!symbols.empty()) out << "symbols: " << SymbolList(symbols) << "\n";
            PrintProblems(c.problems, "prototype", out);
            return c.problems.empty() ? ExitOk : ExitDamaged;
        }
        case FileKind::Unknown:
            break;
    }
    out << path << ": neither a glyphs file nor a strokes file\n";
    return ExitDamaged;
}

}  // namespace charset_tool
