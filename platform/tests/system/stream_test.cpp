#include <platform/control/leaks.h>
#include <platform/file.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <codecvt>
#include <cwchar>
#include <locale>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace {

class StreamTest : public DeviceTest {
  protected:
    static std::u16string FromUtf8ForTest(const std::string& s) {
        std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> convert;
        return convert.from_bytes(s);
    }
    static std::string ToUtf8ForTest(const std::u16string& s) {
        std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> convert;
        return convert.to_bytes(s);
    }
    size_t consumed_ = 0;  // units of the input the C library has read so far

    // Writes text through a fresh stream in the mode given and returns the file's bytes.
    std::string Written(const char16_t* mode, const std::u16string& format, int a, int b) {
        PFILE* f = _wfopen(u"\\out.txt", mode);
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return {};
        fwprintf(f, format.c_str(), a, b);
        EXPECT_EQ(fclose(f), 0);
        return ReadHostFile("out.txt");
    }
};

TEST_F(StreamTest, FormattedOutputFollowsTheCLibraryAndWritesUtf8) {
    struct Case {
        std::u16string format;
        int a, b;
        std::string bytes;
    };
    const Case cases[] = {
        {u"%d,%d;", 12, -7, "12,-7;"},
        {u"%d,%d;\n", -1, -1, "-1,-1;\n"},
        {u"#Char %c\n", u'Ж', 0, "#Char \xD0\x96\n"},
        {u"[%5d|%-4d]", 42, 7, "[   42|7   ]"},
        {u"%05d %x", -42, 255, "-0042 ff"},
        {u"%+d %u", 3, -1, "+3 4294967295"},
        {u"100%% %c%c", u'a', u'Я', "100% a\xD0\xAF"},
        {u"[%3c]", u'x', 0, "[  x]"},
        {u"%q%d", 5, 0, "%q5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        EXPECT_EQ(Written(u"w", c.format, c.a, c.b), c.bytes);
    }
}

TEST_F(StreamTest, FormattedOutputOfStrings) {
    PFILE* f = _wfopen(u"\\s.txt", u"w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fwprintf(f, u"%s|%-6s|%.2s|%hs", u"abc", u"Лом", u"xyz", "n"), 15);
    ASSERT_EQ(fclose(f), 0);
    EXPECT_EQ(ReadHostFile("s.txt"), "abc|\xD0\x9B\xD0\xBE\xD0\xBC   |xy|n");
}

// The reads the glyphs reader makes: a token, a symbol token, then "%d%c%d%c" until it fails.
TEST_F(StreamTest, FormattedInputConversions) {
    struct Case {
        std::string file;
        std::u16string format;
        int result;
        std::vector<int> numbers;  // %d results, in order
        std::u16string chars;      // %c results, in order
        std::u16string text;       // the %s result
    };
    const Case cases[] = {
        {"12,7;", u"%d%c%d%c", 4, {12, 7}, u",;", u""},
        {"\n  -2,-2;", u"%d%c%d%c", 4, {-2, -2}, u",;", u""},
        {"#Char", u"%d%c%d%c", 0, {}, u"", u""},
        {"", u"%d%c%d%c", EOF, {}, u"", u""},
        {"  \n\t", u"%d%c%d%c", EOF, {}, u"", u""},
        {"5,", u"%d%c%d%c", 2, {5}, u",", u""},
        {"5,6", u"%d%c%d%c", 3, {5, 6}, u",", u""},
        {"5,x;", u"%d%c%d%c", 2, {5}, u",", u""},
        {"  #Char Ж\n", u"%s", 1, {}, u"", u"#Char"},
        {"\xD0\x96\n12", u"%s", 1, {}, u"", u"Ж"},
        {"", u"%s", EOF, {}, u"", u""},
        {"\n", u"%s", EOF, {}, u"", u""},
        {" x", u"%c", 1, {}, u" ", u""},
        {"ab", u"a%c", 1, {}, u"b", u""},
        {"ab", u"b%c", 0, {}, u"", u""},
        {"-17 +4", u"%d %d", 2, {-17, 4}, u"", u""},
        // Out of int's range: the value wraps as the C library's (glibc's) conversion leaves it.
        {"2147483648", u"%d", 1, {-2147483647 - 1}, u"", u""},
        {"-", u"%d", 0, {}, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " with " + std::string(c.format.begin(), c.format.end()));
        WriteHostFile("in.txt", c.file);
        PFILE* f = _wfopen(u"\\in.txt", u"r");
        ASSERT_NE(f, nullptr);
        int n[2] = {-999, -999};
        WCHAR ch[2] = {0, 0};
        WCHAR text[20] = {};
        int result;
        if (c.format == u"%d%c%d%c") {
            result = fwscanf(f, c.format.c_str(), &n[0], &ch[0], &n[1], &ch[1]);
        } else if (c.format == u"%s") {
            result = fwscanf(f, c.format.c_str(), text);
        } else if (c.format == u"%d" || c.format == u"%d %d") {
            result = fwscanf(f, c.format.c_str(), &n[0], &n[1]);
        } else {
            result = fwscanf(f, c.format.c_str(), &ch[0]);
        }
        EXPECT_EQ(result, c.result);
        for (size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(n[i], c.numbers[i]);
        for (size_t i = 0; i < c.chars.size(); ++i) EXPECT_EQ(ch[i], c.chars[i]);
        EXPECT_EQ(std::u16string(text), c.text);
        fclose(f);
    }
}

// The same reads through the C library's own swscanf give the same results, item by item,
// including what is left for the next read.
TEST_F(StreamTest, FormattedInputAgreesWithTheCLibrary) {
    const std::string inputs[] = {
        "12,7;13,9;\n-1,-1;\n#Char b",
        "#Char Ж\n-2,-2;40,8;",
        "5,",
        "5,6",
        "5,x;",
        "  \t\n",
        "",
        "+4 -0 007",
        "0x1f,9;",
        "-,3;",
        "999999999999,1;",
        "a,b;c",
    };
    // Ours, and the same for the C library, whose wide functions take %ls and %lc for wide text.
    const std::pair<std::u16string, std::wstring> formats[] = {{u"%d%c%d%c", L"%d%lc%d%lc"},
                                                               {u"%19s", L"%19ls"},
                                                               {u"%3s%c", L"%3ls%lc"},
                                                               {u"%c%c", L"%lc%lc"},
                                                               {u"%d %d", L"%d %d"}};
    for (const std::string& input : inputs) {
        for (const auto& [format, cFormat] : formats) {
            SCOPED_TRACE("'" + input + "' with " + std::string(format.begin(), format.end()));
            WriteHostFile("in.txt", input);
            PFILE* f = _wfopen(u"\\in.txt", u"r");
            ASSERT_NE(f, nullptr);
            const std::u16string wide = FromUtf8ForTest(input);
            const std::wstring cInput(wide.begin(), wide.end());
            for (int round = 0; round < 4; ++round) {
                int n[2] = {-5, -5}, cn[2] = {-5, -5};
                WCHAR a[20] = {}, b[20] = {};
                wchar_t ca[20] = {}, cb[20] = {};
                int ours, theirs, used = 0;
                const std::wstring rest = cInput.substr(std::min(consumed_, cInput.size()));
                if (format == u"%d%c%d%c") {
                    ours = fwscanf(f, format.c_str(), &n[0], &a[0], &n[1], &b[0]);
                    theirs = swscanf(rest.c_str(), (cFormat + L"%n").c_str(), &cn[0], &ca[0],
                                     &cn[1], &cb[0], &used);
                } else if (format == u"%d %d") {
                    ours = fwscanf(f, format.c_str(), &n[0], &n[1]);
                    theirs =
                        swscanf(rest.c_str(), (cFormat + L"%n").c_str(), &cn[0], &cn[1], &used);
                } else if (format == u"%19s") {
                    ours = fwscanf(f, format.c_str(), a);
                    theirs = swscanf(rest.c_str(), (cFormat + L"%n").c_str(), ca, &used);
                } else {
                    ours = fwscanf(f, format.c_str(), a, b);
                    theirs = swscanf(rest.c_str(), (cFormat + L"%n").c_str(), ca, cb, &used);
                }
                EXPECT_EQ(ours, theirs) << "round " << round;
                EXPECT_EQ(n[0], cn[0]);
                EXPECT_EQ(n[1], cn[1]);
                EXPECT_EQ(std::u16string(a), std::u16string(ca, ca + std::wcslen(ca)));
                EXPECT_EQ(std::u16string(b), std::u16string(cb, cb + std::wcslen(cb)));
                // When the C library read the whole pattern, it says where it stopped; ours
                // must have stopped there as well.
                if (used > 0) {
                    consumed_ += static_cast<size_t>(used);
                    EXPECT_EQ(ftell(f),
                              static_cast<long>(
                                  ToUtf8ForTest(wide.substr(0, std::min(consumed_, wide.size())))
                                      .size()));
                } else {
                    break;  // a partial match leaves an unknown position in the C library's
                }
                if (ours <= 0) break;
            }
            consumed_ = 0;
            fclose(f);
        }
    }
}

TEST_F(StreamTest, AWidthBoundsAStringAndTheRestIsReadNext) {
    WriteHostFile("in.txt", "abcdefgh 12");
    PFILE* f = _wfopen(u"\\in.txt", u"r");
    ASSERT_NE(f, nullptr);
    WCHAR first[4], second[20];
    int number = 0;
    EXPECT_EQ(fwscanf(f, u"%3s%s%d", first, second, &number), 3);
    EXPECT_EQ(std::u16string(first), u"abc");
    EXPECT_EQ(std::u16string(second), u"defgh");
    EXPECT_EQ(number, 12);
    EXPECT_EQ(fwscanf(f, u"%d", &number), EOF);
    EXPECT_NE(feof(f), 0);
    fclose(f);
}

// Records written as the glyphs writer does read back as the glyphs reader does, line ends
// between entries included.
TEST_F(StreamTest, GlyphRecordsRoundTrip) {
    PFILE* out = _wfopen(u"\\glyphs.txt", u"w+");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fseek(out, 0, SEEK_SET), 0);
    const std::vector<std::pair<WCHAR, std::vector<int>>> records = {
        {u'Ж', {12, 7, 13, 9, -2, -2, 40, 8}}, {u'q', {}}, {u'9', {1, 2}}};
    for (const auto& [symbol, points] : records) {
        fwprintf(out, u"#Char ");
        fwprintf(out, u"%c\n", symbol);
        for (size_t i = 0; i < points.size(); i += 2) {
            fwprintf(out, u"%d,%d;", points[i], points[i + 1]);
            if (i == 2) fwprintf(out, u"\n");
        }
        fwprintf(out, u"%d,%d;\n", -1, -1);
    }
    ASSERT_EQ(fclose(out), 0);

    PFILE* in = _wfopen(u"\\glyphs.txt", u"r+");
    ASSERT_NE(in, nullptr);
    std::vector<std::pair<WCHAR, std::vector<int>>> read;
    WCHAR tag[20], symbol[4];
    while (fwscanf(in, u"%19s", tag) == 1 && fwscanf(in, u"%3s", symbol) == 1) {
        std::vector<int> points;
        int x, y;
        WCHAR c1, c2;
        while (fwscanf(in, u"%d%c%d%c", &x, &c1, &y, &c2) == 4) {
            points.push_back(x);
            points.push_back(y);
        }
        ASSERT_GE(points.size(), 2u);
        points.resize(points.size() - 2);  // the terminating -1,-1
        read.emplace_back(symbol[0], points);
        if (feof(in)) break;
    }
    EXPECT_EQ(read, records);
    fclose(in);
}

TEST_F(StreamTest, ByteOperationsAndTheFileSize) {
    WriteHostFile("data.bin", std::string("QPT 1.1\n\0\xff", 10));
    PFILE* f = _wfopen(u"\\data.bin", u"r");
    ASSERT_NE(f, nullptr);
    // The strokes reader's size query: remember the position, seek to the end, tell, seek back.
    char head[3];
    ASSERT_EQ(fread(head, 1, 3, f), 3u);
    const long here = ftell(f);
    ASSERT_EQ(fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(ftell(f), 10);
    ASSERT_EQ(fseek(f, here, SEEK_SET), 0);
    char rest[16];
    EXPECT_EQ(fread(rest, 1, sizeof rest, f), 7u);
    EXPECT_EQ(std::string(rest, 7), std::string(" 1.1\n\0\xff", 7));
    EXPECT_NE(feof(f), 0);
    EXPECT_EQ(fwrite("x", 1, 1, f), 0u);  // read-only
    EXPECT_EQ(fseek(f, -1, SEEK_SET), -1);
    fclose(f);

    PFILE* g = _wfopen(u"\\data.bin", u"r+");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(fseek(g, 4, SEEK_SET), 0);
    EXPECT_EQ(fwrite("2", 1, 1, g), 1u);
    ASSERT_EQ(fseek(g, 12, SEEK_SET), 0);
    EXPECT_EQ(fwrite("!", 1, 1, g), 1u);
    ASSERT_EQ(fclose(g), 0);
    EXPECT_EQ(ReadHostFile("data.bin"), std::string("QPT 2.1\n\0\xff\0\0!", 13));
}

TEST_F(StreamTest, OpenModes) {
    struct Case {
        const char16_t* mode;
        bool existing;
        bool opens;
        std::string after;  // the file after writing "new" and closing
    };
    const Case cases[] = {
        {u"r", true, true, "old"},   {u"r", false, false, ""},     {u"r+", true, true, "new"},
        {u"r+", false, false, ""},   {u"w", true, true, "new"},    {u"w", false, true, "new"},
        {u"w+", true, true, "new"},  {u"a", true, true, "oldnew"}, {u"a+", false, true, "new"},
        {u"rt", true, true, "old"},  {u"wb", false, true, "new"},  {u"x", true, false, "old"},
        {u"rw", true, false, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode, c.mode + std::char_traits<char16_t>::length(c.mode)) +
                     (c.existing ? " existing" : " missing"));
        std::filesystem::remove(root_ / "m.txt");
        if (c.existing) WriteHostFile("m.txt", "old");
        PFILE* f = _wfopen(u"\\m.txt", c.mode);
        ASSERT_EQ(f != nullptr, c.opens);
        if (f != nullptr) {
            fwrite("new", 1, 3, f);
            fclose(f);
        }
        EXPECT_EQ(ReadHostFile("m.txt"), c.after);
    }
}

TEST_F(StreamTest, WritingIntoAMissingFolderFailsAtOpen) {
    EXPECT_EQ(_wfopen(u"\\No Such Folder\\x.txt", u"w"), nullptr);
    EXPECT_EQ(_wfopen(u"\\", u"w"), nullptr);
}

TEST_F(StreamTest, AFileIsReplacedOnlyAtClose) {
    WriteHostFile("g.txt", "old content");
    PFILE* f = _wfopen(u"\\g.txt", u"w");
    ASSERT_NE(f, nullptr);
    fwprintf(f, u"new");
    EXPECT_EQ(ReadHostFile("g.txt"), "old content");
    PFILE* reader = _wfopen(u"\\g.txt", u"r");
    ASSERT_NE(reader, nullptr);
    WCHAR word[8];
    EXPECT_EQ(fwscanf(reader, u"%7s", word), 1);
    EXPECT_EQ(std::u16string(word), u"old");
    fclose(reader);
    ASSERT_EQ(fclose(f), 0);
    EXPECT_EQ(ReadHostFile("g.txt"), "new");
    // No temporary file stays beside it.
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        EXPECT_EQ(entry.path().filename(), "g.txt");
    }
}

TEST_F(StreamTest, AWriteInterruptedByTheProcessDyingLeavesTheOldFileWhole) {
    const std::string old = "#Char a\n1,2;-1,-1;\n";
    for (const char16_t* mode : {u"w", u"w+", u"r+", u"a"}) {
        SCOPED_TRACE(std::string(mode, mode + std::char_traits<char16_t>::length(mode)));
        WriteHostFile("Program Files/Velopis/trov_glyphs_eng.txt", old);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PFILE* f = _wfopen(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt", mode);
            if (f == nullptr) _exit(2);
            for (int i = 0; i < 10000; ++i) fwprintf(f, u"%d,%d;", i, i);
            raise(SIGKILL);  // dies between the writes and fclose
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(ReadHostFile("Program Files/Velopis/trov_glyphs_eng.txt"), old);
    }
}

TEST_F(StreamTest, OpenStreamsAreCounted) {
    WriteHostFile("a.txt", "a");
    EXPECT_EQ(platform::control::OpenFileCount(), 0);
    PFILE* a = _wfopen(u"\\a.txt", u"r");
    PFILE* b = _wfopen(u"\\b.txt", u"w");
    EXPECT_EQ(platform::control::OpenFileCount(), 2);
    fclose(a);
    EXPECT_EQ(platform::control::OpenFileCount(), 1);
    fclose(b);
    EXPECT_EQ(platform::control::OpenFileCount(), 0);
}

TEST_F(StreamTest, WideCharactersInTextAndBinaryMode) {
    WriteHostFile("t.txt", "a\xD0\x96\xF0\x9F\x98\x80\xFFz");
    PFILE* f = _wfopen(u"\\t.txt", u"r");
    ASSERT_NE(f, nullptr);
    std::u16string got;
    for (wint_t c; (c = fgetwc(f)) != WEOF;) got += static_cast<char16_t>(c);
    EXPECT_EQ(got, u"aЖ\U0001F600\uFFFDz");
    fclose(f);

    PFILE* b = _wfopen(u"\\b.bin", u"wb");
    ASSERT_NE(b, nullptr);
    fwprintf(b, u"%c%d", u'Я', 7);
    fclose(b);
    EXPECT_EQ(ReadHostFile("b.bin"), std::string("\x2F\x04\x37\x00", 4));
}

}  // namespace
