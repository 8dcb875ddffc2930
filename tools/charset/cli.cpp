#include "charset/cli.h"

#include <ostream>

#include "charset/command.h"
#include "charset/host_files.h"

namespace charset_tool {

namespace {

void PrintHelp(std::ostream& out) {
    out << "usage: velopis-charset COMMAND [ARGUMENTS]\n"
           "Builds and inspects the character sets of the Velopis input panel: glyphs files\n"
           "(drawn samples) and strokes files (recognizer data).\n\ncommands:\n";
    for (const Command& c : Commands()) {
        std::string name = c.name;
        name.resize(12, ' ');
        out << "  " << name << c.summary << "\n";
    }
    out << "\n'velopis-charset COMMAND --help' describes one command.\n"
           "Exit status: 0 done, 1 damaged input or an output that could not be written,\n"
           "2 bad arguments or unreadable files.\n";
}

}  // namespace

int RunCharsetTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        PrintHelp(err);
        return ExitBadInput;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return ExitOk;
    }
    for (const Command& c : Commands()) {
        if (args[0] != c.name) continue;
        const Arguments rest(args.begin() + 1, args.end());
        for (const std::string& a : rest) {
            if (a == "--help" || a == "-h") {
                out << c.usage;
                return ExitOk;
            }
        }
        UseHostFiles();
        try {
            return c.run(rest, out, err);
        } catch (const UsageError& e) {
            err << "velopis-charset " << c.name << ": " << e.what() << "\n" << c.usage;
        } catch (const FileError& e) {
            err << "velopis-charset " << c.name << ": " << e.what() << "\n";
        } catch (const WriteError& e) {
            err << "velopis-charset " << c.name << ": " << e.what() << "\n";
            return ExitDamaged;
        }
        return ExitBadInput;
    }
    err << "velopis-charset: unknown command '" << args[0] << "'\n";
    PrintHelp(err);
    return ExitBadInput;
}

}  // namespace charset_tool
