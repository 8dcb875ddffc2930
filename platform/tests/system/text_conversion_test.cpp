// UTF-16 to UTF-8 and back through the platform's two conversion calls: sizes asked first, the
// terminator, output that does not fit, and text that cannot be converted.
#include <gtest/gtest.h>
#include <platform/text.h>

#include <string>

TEST(TextConversion, RoundTripsEveryRangeWithTheSizeAskedFirst) {
    const std::u16string cases[] = {u"", u"abc", u"\u0416\u0436\u00e9", u"\u20ac\U0001F600"};
    for (const std::u16string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(text.begin(), text.end())));
        int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(size_t(bytes), '\0');
        ASSERT_EQ(
            WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), bytes, nullptr, nullptr),
            bytes);
        EXPECT_EQ(utf8.back(), '\0');  // the terminator is converted too
        int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
        std::u16string back(size_t(units), u'\0');
        ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, back.data(), units), units);
        back.pop_back();
        EXPECT_EQ(back, text);
    }
}

TEST(TextConversion, RefusesWhatDoesNotFitAndReplacesWhatCannotBeConverted) {
    char small[2] = {'x', 'x'};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u0416", 1, small, 1, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u0416", 1, small, 2, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(small, 2), "\xd0\x96");

    const char16_t lone[] = {0xD800, u'a'};
    char out[8] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, out, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(out, 4),
              "\xef\xbf\xbd"
              "a");

    char16_t wide[4] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0,
                                  "\xff"
                                  "b",
                                  2, wide, 4),
              2);
    EXPECT_EQ(wide[0], 0xFFFD);
    EXPECT_EQ(wide[1], u'b');
    EXPECT_EQ(MultiByteToWideChar(1251, 0, "a", 1, wide, 4), 0);  // no other code page
}
