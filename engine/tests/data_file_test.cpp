// The recognizer data file through the save and load exports: the exact bytes of the writer,
// what the reader makes of written, edited, damaged and hostile text, and the two callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_driver.h"

namespace trov_test {
namespace {

const std::string header = "7 81 80 84 32 49 46 49 0 0 0 ";

// What a fresh recognizer saves after loading text.
std::string reload(const std::string& text) {
    Recognizer r;
    r.load(text);
    return r.save();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The 114-byte example: "A" from (10, 20) to (12, 21) with the steps (1, 0) and (1, 1), taught
// before the pen-up (a closed stroke of two steps would have become one step).
const std::string one_prototype_file = "# Charset, 1 character prototypes\n" + header +
                                       "\n# Character 0x41 'A'\n65 0 1 10 20 12 21 2 1 0 1 1 ";

TEST(Writer, EmptyRecognizerSavesSixtyThreeBytes) {
    Recognizer r;
    const std::string saved = r.save();
    EXPECT_EQ(saved, "# Charset, 0 character prototypes\n" + header);
    EXPECT_EQ(saved.size(), 63u);
}

TEST(Writer, OnePrototypeTaughtBeforePenUpSavesTheExampleBytes) {
    Recognizer r;
    const int32_t begin = r.sequence_id();
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
    r.move({10, 20});
    r.move({11, 20});
    r.move({12, 21});
    ASSERT_EQ(r.add_symbol({begin, r.sequence_id()}, u'A'), TROV_OK);
    const std::string saved = r.save();
    EXPECT_EQ(saved, one_prototype_file);
    EXPECT_EQ(saved.size(), 114u);
}

// One-digit numbers after a comment: 39 on the first line (77 characters), then 38 a line
// (75 characters), because the number that ends a line counts toward the next one.
TEST(Writer, LinesWrapByTheColumnRule) {
    const std::string stroke = "1 2 3 4 9 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 ";  // 23 numbers
    struct Case {
        const char* name;
        std::string prototype;
        std::vector<std::size_t> line_lengths;  // of the prototype's lines
        bool ends_with_line_feed;
    } cases[] = {
        {"95 numbers", "7 0 4 " + stroke + stroke + stroke + stroke, {77, 75, 36}, false},
        // 3 + (5 + 18) + (5 + 8) = 39 numbers: the last one is written at column 76.
        {"39 numbers end with the line feed",
         "7 0 2 " + stroke + "1 2 3 4 4 1 0 1 0 1 0 1 0 ",
         {77, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = reload("# x\n" + header + "\n# y\n" + c.prototype);
        const std::vector<std::string> lines = lines_of(saved);
        ASSERT_GE(lines.size(), 4u);
        ASSERT_EQ(lines[2], std::string("# Character 0x7 '\x07'"));
        const std::vector<std::string> body(lines.begin() + 3, lines.end());
        ASSERT_EQ(body.size(), c.line_lengths.size()) << saved;
        for (std::size_t i = 0; i < body.size(); ++i) {
            EXPECT_EQ(body[i].size(), c.line_lengths[i]) << i;
            if (i + 1 < body.size()) {
                EXPECT_NE(body[i].back(), ' ') << "a wrapped line ends with its last number";
            }
        }
        EXPECT_EQ(saved.back() == '\n', c.ends_with_line_feed);
        EXPECT_EQ(reload(saved), saved);
    }
}

TEST(Writer, CommentsShowTheSymbolAndStayOnTheirLine) {
    struct Case {
        const char* name;
        int32_t symbol;
        std::string comment;
    } cases[] = {
        {"a letter", 97, "# Character 0x61 'a'"},
        {"a line feed becomes a tilde", 10, "# Character 0xa '~'"},
        {"a carriage return becomes a tilde", 13, "# Character 0xd '~'"},
        {"Cyrillic in the system code page", 0x44F, "# Character 0x44f '\xFF'"},
        {"Cyrillic capital", 0x410, "# Character 0x410 '\xC0'"},
        {"yo", 0x451, "# Character 0x451 '\xB8'"},
        {"a character the code page lacks", 0x4E00, "# Character 0x4e00 '?'"},
        {"symbol 0 leaves no NUL byte", 0, "# Character 0x0 '?'"},
        {"a negative symbol in 32-bit hexadecimal", -1, "# Character 0xffffffff '?'"},
        {"a symbol above 16 bits shows its low 16 bits", 0x10041, "# Character 0x10041 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "# x\n" + header + "\n# y\n" + std::to_string(c.symbol) + " 0 0 ";
        const std::string saved = reload(text);
        EXPECT_EQ(saved, "# Charset, 1 character prototypes\n" + header + "\n" + c.comment + "\n" +
                             std::to_string(c.symbol) + " 0 0 ");
        EXPECT_EQ(reload(saved), saved);
    }
}

TEST(Writer, SaveLoadSaveIsIdentical) {
    Recognizer r;
    r.learn(u'a', {{10, 10}, {40, 12}, {20, 30}});
    r.learn(u'\n', line_right(5, 5, 30));
    r.learn(u'\u0436', {{100, 100}, {-20, 90}, {-25, 140}});  // negative coordinates
    r.learn(u'b', {{10, 10}});
    r.learn(u'c', {{0, 0}, {0, 300}, {200, 300}});  // long, and starting at (0, 0)
    // Header texts, header flags and prototype flags come only from files.
    r.load("# h\n7 81 80 84 32 49 46 49 3 1040 66 67 1 0 -5 \n# p\n98 255 0 ");
    const std::string saved = r.save();
    const std::string again = reload(saved);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(reload(again), saved);
    EXPECT_NE(saved.find(header.substr(0, 22) + " 3 1040 66 67 1 0 -5 "), std::string::npos)
        << saved;
}

TEST(Reader, LoadingTwiceDoublesPrototypesAndConcatenatesHeaderTexts) {
    const std::string file = "# h\n7 81 80 84 32 49 46 49 2 97 98 1 99 -3 \n# p\n120 0 0 ";
    Recognizer r;
    r.load(file);
    r.load(file);
    EXPECT_EQ(r.save(),
              "# Charset, 2 character prototypes\n7 81 80 84 32 49 46 49 4 97 98 97 "
              "98 2 99 99 -3 \n# Character 0x78 'x'\n120 0 0 \n# Character 0x78 'x'\n"
              "120 0 0 ");
}

TEST(Reader, LoadAddsToLearnedPrototypes) {
    Recognizer r;
    r.learn(u'q', line_right(10, 10, 20));
    r.load(one_prototype_file);
    r.draw(line_right(10, 10, 20));
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.records[0].code, u'q');
    const std::string saved = r.save();
    EXPECT_LT(saved.find("'q'"), saved.find("'A'"));  // learned first, then the file's
}

TEST(Reader, AnyWhiteSpaceAndLineLengthReadTheSame) {
    Recognizer teacher;
    teacher.learn(u'a', {{10, 10}, {40, 12}, {20, 30}});
    teacher.learn(u'b', line_right(5, 5, 60));
    const std::string written = teacher.save();
    // Separators replaced, but for the file's last byte: further white space at the end would
    // add a prototype.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text;
        for (std::size_t i = 0; i + 1 < written.size(); ++i) {
            text += std::string(1, written[i]) == from ? to : std::string(1, written[i]);
        }
        return text + written.back();
    };
    std::string one_line;  // every number on one line: comments dropped, breaks made spaces
    for (const std::string& line : lines_of(written)) {
        if (!line.empty() && line[0] != '#') {
            one_line += line + " ";
        }
    }
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"carriage return and line feed", replaced("\n", "\r\n")},
        {"tabs and several spaces", replaced(" ", " \t  ")},
        {"one line without comments", one_line.substr(0, one_line.size() - 1)},
        {"another tag", "# x\n3 65 66 67" + written.substr(written.find(header) + 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reload(c.text), written) << c.text;
    }
}

TEST(Reader, TokensCommentsAndTheEndOfTheInput) {
    struct Case {
        const char* name;
        std::string text;
        std::string header_fields;  // tag, texts and flags as saved, after the fixed tag
        std::string prototypes;     // as saved
    } cases[] = {
        // Only one comment is skipped per number: "# b" reads as the tokens "#" and "b".
        {"a comment directly after a comment", "# a\n# b\n2 65 66 7 9 ", "0 2 65 66 7 ",
         "\n# Character 0x9 '\t'\n9 0 0 "},
        {"trailing bytes after the digits", "# a\n0 2 12#x 7 1 65 -7x 99 0 0 ", "2 12 7 1 65 -7 ",
         "\n# Character 0x63 'c'\n99 0 0 "},
        {"a sign, and a token without digits", "# a\n0 0 0 +5 -0 - abc 0 ", "0 0 5 ",
         "\n# Character 0x0 '?'\n0 0 0 \n# Character 0x0 '?'\n0 0 0 "},
        // 34 digits: the first 31 saturate, the last three are the next number.
        {"a token longer than 31 bytes is split", "0 0 0 0 1234567890123456789012345678901234 ",
         "0 0 0 ", "\n# Character 0x7fffffff '?'\n2147483647 234 0 "},
        {"a header text of length 40000 reads as empty",
         "# a\n7 81 80 84 32 49 46 49 40000 2 "
         "66 67 5 ",
         "0 2 66 67 5 ", ""},
        {"the writer's last separator ends the prototypes", one_prototype_file, "0 0 0 ",
         "\n# Character 0x41 'A'\n65 0 1 10 20 12 21 2 1 0 1 1 "},
        {"a final line feed adds one empty prototype", one_prototype_file + "\n", "0 0 0 ",
         "\n# Character 0x41 'A'\n65 0 1 10 20 12 21 2 1 0 1 1 \n# Character 0x0 '?'\n0 0 0 "},
        {"missing numbers at the end read as 0", "# a\n0 0 0 0 65 0 1 10 20", "0 0 0 ",
         "\n# Character 0x41 'A'\n65 0 1 10 20 0 0 0 "},
        {"a file cut inside a step list reads zero steps", "0 0 0 0 65 0 1 1 2 3 4 3 1 0 1",
         "0 0 0 ", "\n# Character 0x41 'A'\n65 0 1 1 2 3 4 3 1 0 1 0 0 0 "},
        {"a comment at the very end", "0 0 0 0 65 0 0 \n# trailing", "0 0 0 ",
         "\n# Character 0x41 'A'\n65 0 0 \n# Character 0x0 '?'\n0 0 0 "},
        {"bytes 128 to 255 are not white space",
         "0 0 0 0 66\xA0"
         "67 0 0 ",
         "0 0 0 ", "\n# Character 0x42 'B'\n66 0 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = reload(c.text);
        const std::size_t tag_end = std::string("7 81 80 84 32 49 46 49 ").size();
        const std::size_t body = saved.find('\n') + 1;
        ASSERT_EQ(saved.substr(body, tag_end), "7 81 80 84 32 49 46 49 ") << saved;
        const std::size_t next_comment = saved.find("\n#", body);
        EXPECT_EQ(saved.substr(body + tag_end, next_comment - body - tag_end), c.header_fields)
            << saved;
        EXPECT_EQ(next_comment == std::string::npos ? "" : saved.substr(next_comment), c.prototypes)
            << saved;
    }
}

// A file cut at every length loads, and what it loads saves and reloads unchanged.
TEST(Reader, EveryTruncationLoadsAndSavesStably) {
    Recognizer teacher;
    teacher.learn(u'a', {{10, 10}, {40, 12}, {20, 30}});
    teacher.learn(u'\u0436', {{50, 50}, {20, 45}, {25, 80}});
    teacher.load("# h\n7 81 80 84 32 49 46 49 2 1040 66 1 67 -3 \n# p\n98 253 0 ");
    const std::string full = teacher.save();
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string saved = reload(full.substr(0, cut));
        ASSERT_EQ(reload(saved), saved);
    }
    EXPECT_EQ(reload(full), full);
}

TEST(Reader, EmptyInputAddsNothingAndClearsTheHeaderFlags) {
    Recognizer r;
    r.load("# a\n7 81 80 84 32 49 46 49 1 65 0 9 \n# b\n120 0 0 ");
    r.load("");
    EXPECT_EQ(r.save(),
              "# Charset, 1 character prototypes\n7 81 80 84 32 49 46 49 1 65 0 0 "
              "\n# Character 0x78 'x'\n120 0 0 ");
}

// Counts from a damaged or hostile file are believed only as far as the unread input could
// hold what they announce (16 at least); a negative count announces nothing.
TEST(Reader, AbsurdCountsAreBoundedByTheInput) {
    auto zeros = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s += "0 ";
        }
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string prototypes;
    } cases[] = {
        {"a huge step count at the end reads 16 zero steps", "0 0 0 0 65 0 1 1 2 3 4 2000000000 ",
         "\n# Character 0x41 'A'\n65 0 1 1 2 3 4 16 " + zeros(32)},
        {"a huge stroke count at the end reads 16 empty strokes", "0 0 0 0 65 0 2147483647 ",
         "\n# Character 0x41 'A'\n65 0 16 " + zeros(5 * 16)},
        {"a negative step count reads no steps", "0 0 0 0 65 0 1 1 2 3 4 -3 66 0 0 ",
         "\n# Character 0x41 'A'\n65 0 1 1 2 3 4 0 \n# Character 0x42 'B'\n66 0 0 "},
        {"a negative stroke count reads no strokes", "0 0 0 0 65 0 -1 66 0 0 ",
         "\n# Character 0x41 'A'\n65 0 0 \n# Character 0x42 'B'\n66 0 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = reload(c.text);
        const std::size_t first = saved.find("\n#");
        ASSERT_NE(first, std::string::npos) << saved;
        // The writer breaks long lines; compare the numbers with line breaks as spaces.
        auto squeeze = [](const std::string& s) {
            std::string out;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i] == '\n' && i > 0 && s[i - 1] != '\'') {
                    if (!out.empty() && out.back() != ' ') {
                        out += ' ';
                    }
                    continue;
                }
                out += s[i];
            }
            return out;
        };
        EXPECT_EQ(squeeze(saved.substr(first)), squeeze(c.prototypes)) << saved;
    }
}

// A megabyte announcing a billion strokes: the count is cut to what the unread text could hold
// (ten bytes a stroke), so the load stays in proportion to its input, and every stroke the text
// does hold is read.
TEST(Reader, HostileCountsInALargeFileStayProportional) {
    const std::string head = "0 0 0 0 65 0 1000000000 ";
    const std::string stroke = "1 2 3 4 5 1 0 1 0 1 0 1 0 1 0 ";
    std::string text = head;
    while (text.size() < 1000000) {
        text += stroke;
    }
    const std::string saved = reload(text);
    const std::size_t believed = (text.size() - head.size()) / 10;
    EXPECT_NE(saved.find("\n65 0 " + std::to_string(believed) + " " + stroke), std::string::npos);
    EXPECT_LT(saved.size(), 2 * text.size());
    // The written strokes come back whole, then empty ones up to the believed count.
    const std::size_t written = (text.size() - head.size()) / stroke.size();
    EXPECT_EQ(reload(saved), saved);
    EXPECT_GT(believed, written);
}

TEST(Callbacks, LoadAsksTwiceAndNeverBeyondOneMebibyte) {
    struct Case {
        const char* name;
        std::string bytes;
        bool report_real_size;
        uint32_t reported_size;
        uint32_t asked;
    } cases[] = {
        {"a small file", one_prototype_file, true, 0, 114},
        {"an empty file", "", true, 0, 0},
        {"a size above 1 MiB", one_prototype_file, false, 5000000, 1048576},
        {"a size of 0xFFFFFFFF", one_prototype_file, false, 0xFFFFFFFFu, 1048576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer r;
        Read_source source;
        source.bytes = c.bytes;
        source.report_real_size = c.report_real_size;
        source.reported_size = c.reported_size;
        ASSERT_EQ(trov_load_recognizer_data(r.get(), read_callback, &source), TROV_OK);
        ASSERT_EQ(source.calls.size(), 2u);
        EXPECT_EQ(source.calls[0], std::make_pair(false, 1048576u));
        EXPECT_EQ(source.calls[1], std::make_pair(true, c.asked));
    }
}

TEST(Callbacks, InputIsCutToWhatTheCallbackCopied) {
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t reported_size;
        std::string saved_prototypes;
    } cases[] = {
        // The callback announces 114 bytes but copies the first 107: the input ends after the
        // first step's dx.
        {"fewer bytes than announced", one_prototype_file.substr(0, 107), 114,
         "\n# Character 0x41 'A'\n65 0 1 10 20 12 21 2 1 0 0 0 "},
        {"no bytes at all", "", 114, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer r;
        Read_source source;
        source.bytes = c.bytes;
        source.report_real_size = false;
        source.reported_size = c.reported_size;
        ASSERT_EQ(trov_load_recognizer_data(r.get(), read_callback, &source), TROV_OK);
        const std::string saved = r.save();
        const std::size_t first = saved.find("\n#");
        EXPECT_EQ(first == std::string::npos ? "" : saved.substr(first), c.saved_prototypes)
            << saved;
    }
}

// Bytes beyond the first mebibyte are never read: a prototype placed after them is not loaded.
TEST(Callbacks, TextBeyondOneMebibyteIsNotRead) {
    std::string text = "# h\n" + header + "\n# p\n65 0 0 ";
    text.resize(1048576 - 1, ' ');
    text += " 66 0 0 ";
    const std::string saved = reload(text);
    EXPECT_NE(saved.find("'A'"), std::string::npos);
    EXPECT_EQ(saved.find("'B'"), std::string::npos);
}

// A read callback that reports more copied bytes than it was given room for is not believed.
TEST(Callbacks, OverstatedCopyCountIsIgnored) {
    Recognizer r;
    auto liar = [](void* context, uint8_t* buffer, uint32_t length, uint32_t* result) -> int32_t {
        const auto* text = static_cast<const std::string*>(context);
        if (buffer == nullptr) {
            *result = static_cast<uint32_t>(text->size());
        } else {
            std::copy_n(text->data(), length, buffer);
            *result = length + 1000;
        }
        return 0;
    };
    const std::string text = one_prototype_file;
    ASSERT_EQ(trov_load_recognizer_data(r.get(), liar, const_cast<std::string*>(&text)), TROV_OK);
    EXPECT_EQ(r.save(), one_prototype_file);
}

TEST(Callbacks, SaveWritesOnceAndPassesTheContextThrough) {
    Recognizer r;
    r.learn(u'a', line_right(10, 10, 20));
    Write_sink sink;
    ASSERT_EQ(trov_save_recognizer_data(r.get(), write_callback, &sink), TROV_OK);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(reload(sink.bytes), sink.bytes);
}

}  // namespace
}  // namespace trov_test
