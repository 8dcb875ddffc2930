// velopis-charset: the command line of the character-set tool, for the people who maintain the
// character sets. main() is one call of RunCharsetTool.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace charset_tool {

// args are the arguments after the program name. Returns the exit status.
int RunCharsetTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace charset_tool
