// velopis-charset: see tools/charset/cli.h.
#include <iostream>

#include "charset/cli.h"

int main(int argc, char** argv) {
    return charset_tool::RunCharsetTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                        std::cerr);
}
