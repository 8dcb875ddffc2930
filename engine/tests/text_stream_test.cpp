// The tokens, comments and line breaks of Text_stream, read and written directly.
#include "text_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace trov {
namespace {

int32_t serve(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    const auto& text = *static_cast<const std::string*>(context);
    if (buffer == nullptr) {
        *result = static_cast<uint32_t>(text.size());
    } else {
        std::copy_n(text.data(), length, buffer);
        *result = length;
    }
    return 0;
}

int32_t collect(void* context, const uint8_t* data, uint32_t length) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), length);
    return 0;
}

TEST(TextStreamReader, NumbersTokensAndComments) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        std::string text;
        std::vector<int32_t> numbers;  // read in order; the input is then at its end
    } cases[] = {
        {"separators of every kind", "1 2\t3\n4\r\n5\v6\f7  8", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"signs", "-5 +7 -0 - +", {-5, 7, 0, 0, 0}},
        {"trailing bytes after the digits", "12#x 3abc x4", {12, 3, 0}},
        {"a comment line before a number", "# Charset\n42", {42}},
        {"a comment ended by a carriage return and line feed", "# c\r\n\r\n42 1", {42, 1}},
        {"a comment right after a comment is read as tokens", "# a\n# b\n5", {0, 0, 5}},
        {"a comment may begin wherever a number does", "1 2 # 3\n4", {1, 2, 4}},
        {"a NUL byte inside a comment", std::string("# a\0b\n7", 7), {7}},
        {"a comment at the end of the input", "3 # end", {3, 0}},
        {"31 bytes form a token, the rest the next",
         "0000000000000000000000000000012345",
         {12, 345}},
        {"values beyond 32 bits saturate",
         "99999999999 -99999999999 2147483647 -2147483648",
         {max, min, max, min}},
        {"bytes 128..255 are not white space",
         "5\xA0"
         "6 7",
         {5, 7}},
        {"a space that ends the input is consumed", "8 ", {8}},
        {"white space after the last number is not", "8  ", {8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Io_adapter adapter;
        adapter.read = serve;
        adapter.context = const_cast<std::string*>(&c.text);
        Text_stream stream(adapter);
        for (const int32_t expected : c.numbers) {
            ASSERT_FALSE(stream.at_end());
            EXPECT_EQ(stream.read_number(), expected);
        }
        EXPECT_TRUE(stream.at_end());
        EXPECT_EQ(stream.read_number(), 0);  // and 0 from then on
        EXPECT_TRUE(stream.at_end());
    }
}

TEST(TextStreamReader, TextsOfLengthZeroOrFortyThousandReadEmpty) {
    struct Case {
        std::string text;
        std::u16string read;
        int32_t next;
    } cases[] = {
        {"3 65 66 67 9", u"ABC", 9},
        {"0 65", u"", 65},
        {"40000 65", u"", 65},
        {"-1 65", u"", 65},  // a negative length is a huge unsigned one
        {"2 65", std::u16string(u"A") + char16_t{0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Io_adapter adapter;
        adapter.read = serve;
        adapter.context = const_cast<std::string*>(&c.text);
        Text_stream stream(adapter);
        std::u16string text = u"x";
        stream.read_wstring(text);
        EXPECT_EQ(text, u"x" + c.read);
        EXPECT_EQ(stream.read_number(), c.next);
    }
}

TEST(TextStreamWriter, ColumnsCommentsAndTheSingleWrite) {
    std::string written;
    {
        Io_adapter adapter;
        adapter.write = collect;
        adapter.context = &written;
        Text_stream stream(adapter);
        for (int i = 0; i < 36; ++i) {
            stream.write_number(1);  // column 72
        }
        stream.write_number(-123);  // column 77
        stream.write_number(5);     // at 77: ends the line, column 2
        stream.write_comment(u"a\nb\rc");
        stream.write_comment(u"d");  // column 0: no leading line feed
        stream.write_number(65535);
        stream.write_wstring(u"QP");
        EXPECT_TRUE(written.empty()) << "nothing is written before the stream ends";
    }
    std::string ones;
    for (int i = 0; i < 36; ++i) {
        ones += "1 ";
    }
    EXPECT_EQ(written, ones + "-123 5\n\n# a~b~c\n# d\n65535 2 81 80 ");
}

}  // namespace
}  // namespace trov
