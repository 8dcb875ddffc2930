// Running velopis-charset on small files in a temporary host folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charset/cli.h"

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velopis-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return PathOf(name);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return charset_tool::RunCharsetTool(args, out_, err_);
    }
    std::string Out() const { return out_.str(); }
    std::string Err() const { return err_.str(); }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

// Three symbols written as straight strokes in different directions, two drawings of 'a'.
inline std::string ThreeSymbolGlyphs() {
    auto line = [](int x0, int y0, int x1, int y1) {
        std::string s;
        for (int i = 0; i <= 20; ++i)
            s += std::to_string(x0 + (x1 - x0) * i / 20) + "," +
                 std::to_string(y0 + (y1 - y0) * i / 20) + ";";
        return s;
    };
    return "#Char a\n" + line(10, 10, 60, 10) + "-1,-1;\n" +  // rightwards
           "#Char b\n" + line(10, 10, 10, 60) + "-1,-1;\n" +  // downwards
           "#Char a\n" + line(10, 20, 70, 20) + "-1,-1;\n" +  // rightwards, longer
           "#Char Ж\n" + line(60, 60, 10, 10) + "-2,-2;" + line(10, 60, 60, 10) + "-1,-1;\n";
}
