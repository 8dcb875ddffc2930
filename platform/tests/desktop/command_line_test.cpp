// Splitting a command line into the arguments the started program sees.
#include "command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitCommandLine, FollowsThePlatformQuotingRules) {
    const struct {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"prog a b", {"prog", "a", "b"}},
        {"prog \t a\t\tb  ", {"prog", "a", "b"}},
        // The launcher's own form: two quoted arguments, spaces inside them kept.
        {"\"/opt/my tools/mgr\" \"/home/a b/setup dir\\setup.ini\"",
         {"/opt/my tools/mgr", "/home/a b/setup dir\\setup.ini"}},
        // The program's name is read plainly: a backslash before its closing quote stays.
        {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
        {"\"a\"b c", {"ab", "c"}},
        // Quotes toggle inside an argument; two inside a quoted part are one literal quote.
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"a\"\"b\"", {"p", "a\"b"}},
        {"p \"\"", {"p", ""}},
        // Backslashes: 2n before a quote are n and the quote quotes; 2n+1 give a literal quote.
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"p a\\\"b", {"p", "a\"b"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},
        {"p \"dir\\\\\"", {"p", "dir\\"}},
        // An unclosed quote runs to the end.
        {"p \"a b", {"p", "a b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.args);
    }
}

}  // namespace
