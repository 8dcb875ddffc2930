// Splitting a command line as the platform's programs do when they start.
#include "command_line.h"

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    auto isBlank = [&](size_t at) { return line[at] == ' ' || line[at] == '\t'; };
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(i)) ++i;
    };

    // The program's name: no escapes, since a folder may end in a backslash before the quote.
    skipBlanks();
    if (i < line.size()) {
        std::string name;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') name.push_back(line[i++]);
            if (i < line.size()) ++i;
        }
        while (i < line.size() && !isBlank(i)) name.push_back(line[i++]);
        args.push_back(std::move(name));
    }

    for (;;) {
        skipBlanks();
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(i))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == '\\') ++slashes, ++i;
                if (i < line.size() && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(line[i++]);
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace platform
