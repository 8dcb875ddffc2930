// The shared library as a binary: its SONAME, exactly the eleven exports, and a client in C.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "c_client.h"

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    pclose(pipe);
    return out;
}

TEST(Library, ExportsExactlyTheElevenFunctions) {
    const std::string table = run(std::string("nm -D --defined-only ") + TROV_QT_LIBRARY);
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < table.size()) {
        const std::size_t end = table.find('\n', start);
        const std::string line = table.substr(start, end - start);
        const std::size_t space = line.rfind(' ');
        if (space != std::string::npos) {
            names.insert(line.substr(space + 1));
            EXPECT_EQ(line[space - 1], 'T') << line;  // a function
        }
        start = end == std::string::npos ? table.size() : end + 1;
    }
    const std::set<std::string> expected = {
        "trov_create",
        "trov_destroy",
        "trov_set_coord_transform",
        "trov_pen_down",
        "trov_pen_up",
        "trov_pen_move",
        "trov_get_sequence_id",
        "trov_add_symbol",
        "trov_match_single_symbol",
        "trov_save_recognizer_data",
        "trov_load_recognizer_data",
    };
    EXPECT_EQ(names, expected) << table;
}

TEST(Library, HasItsSoname) {
    const std::string header = run(std::string("objdump -p ") + TROV_QT_LIBRARY);
    EXPECT_NE(header.find("SONAME               libtrov_qt.so.1\n"), std::string::npos) << header;
}

TEST(Library, ServesAClientWrittenInC) {
    EXPECT_STREQ(c_client_round(),
                 "# Charset, 1 character prototypes\n7 81 80 84 32 49 46 49 0 0 0 \n"
                 "# Character 0x7a 'z'\n122 0 1 10 10 30 10 20 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1"
                 " 0 1 0 1 0 1 0 1 0 1\n0 1 0 1 0 1 0 1 0 1 0 1 0 ");
}

}  // namespace
