#include "charset/arguments.h"

namespace charset_tool {

ParsedArguments ParseArguments(const Arguments& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions, size_t minPositional,
                               size_t maxPositional) {
    ParsedArguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (valueOptions.count(a)) {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            parsed.values[a] = args[++i];
        } else if (flagOptions.count(a)) {
            parsed.flags.insert(a);
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else {
            parsed.positional.push_back(a);
        }
    }
    if (parsed.positional.size() < minPositional) throw UsageError("missing arguments");
    if (parsed.positional.size() > maxPositional)
        throw UsageError("unexpected argument " + parsed.positional[maxPositional]);
    return parsed;
}

}  // namespace charset_tool
