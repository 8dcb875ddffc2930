#include <gtest/gtest.h>
#include <platform/dialog.h>

#include <string>

namespace {

TEST(TextCase, UpperAndLowerOfEachScript) {
    struct Case {
        std::u16string lower, upper;
    } cases[] = {
        {u"abcxyz", u"ABCXYZ"}, {u"жабёяю", u"ЖАБЁЯЮ"},
        {u"àéþ", u"ÀÉÞ"},       {u"0123!?-+ ", u"0123!?-+ "},  // no letters: unchanged both ways
        {u"÷", u"÷"},  // the division sign sits among the Latin-1 letters
        {u"ђџ", u"ЂЏ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upper.begin(), c.upper.end()));
        std::u16string up = c.lower, down = c.upper;
        EXPECT_EQ(CharUpperBuffW(up.data(), static_cast<DWORD>(up.size())), up.size());
        CharLowerBuffW(down.data(), static_cast<DWORD>(down.size()));
        EXPECT_EQ(up, c.upper);
        EXPECT_EQ(down, c.lower);
    }
}

TEST(TextCase, ConvertsOnlyTheCountGiven) {
    std::u16string text = u"жж";
    CharUpperBuffW(text.data(), 1);
    EXPECT_EQ(text, u"Жж");
    EXPECT_EQ(CharUpperBuffW(nullptr, 3), 0u);
}

}  // namespace
