// The trace hook: nothing reaches any output by default; with TROV_TRACE set, every method's
// message goes to standard error. Each case runs in a fresh child process, since the hook reads
// the environment once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine_driver.h"

namespace trov_test {
namespace {

// Every method once, and a match that returns a candidate.
void run_every_method() {
    Recognizer r;
    trov_set_coord_transform(r.get(), 1.0f, 2.0f, 3, -4);
    r.learn(u'a', {{10, 10}, {30, 10}});
    r.draw({{10, 10}, {30, 10}});
    r.match();
    r.load(r.save());
}

class Trace : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Trace, IsSilentByDefault) {
    EXPECT_EXIT(
        {
            unsetenv("TROV_TRACE");
            run_every_method();
            std::fputs("done", stderr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^done$");
}

TEST_F(Trace, GoesToStandardErrorWhenAsked) {
    struct Case {
        const char* message;
    } cases[] = {
        {"^Trov_recognizer_impl::Trov_recognizer_impl\\(\\)\n"},
        {"\nTrov_recognizer_impl::set_coord_scale\\(x_scale 1\\.000000, y_scale 2\\.000000, "
         "x_offset 3, y_offset -4\\)\n"},
        {"\nTrov_recognizer_impl::pen_down\\(\\)\nTrov_recognizer_impl::event\\(\\): "
         "incrementing sequence_id; new value 1\n"},
        {"\nTrov_recognizer_impl::get_sequence_id\\(\\): returning 4\n"},
        {"\nTrov_recognizer_impl::add_symbol\\(begin 0, end 4, symbol 'a'\\)\n"
         "Trov_recognizer_impl::add_symbol\\(\\): added stroke\n"},
        {"\nTrov_recognizer_impl::match_single_symbol\\(\\)\n"
         "Trov_recognizer_impl::match_single_symbol\\(\\): begin 5, end 8\n"
         "Trov_recognizer_impl::match_single_symbol\\(\\): returning match 'a'\n"},
        {"\nTrov_recognizer_impl::save_recognizer_data\\(\\)\n"},
        {"\nTrov_recognizer_impl::load_recognizer_data\\(\\)\n"},
        {"\nTrov_recognizer_impl::~Trov_recognizer_impl\\(\\)\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EXIT(
            {
                setenv("TROV_TRACE", "1", 1);
                run_every_method();
                std::exit(0);
            },
            testing::ExitedWithCode(0), c.message);
    }
}

TEST_F(Trace, ReportsAnEmptyMatchAndWritesSymbolsAsUtf8) {
    EXPECT_EXIT(
        {
            setenv("TROV_TRACE", "1", 1);
            Recognizer r;
            r.draw({{1, 1}});
            r.match();
            r.add_symbol({0, 3}, u'\u0436');
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "match_single_symbol\\(\\): empty matchlist\n.*symbol '\xD0\xB6'\\)");
}

}  // namespace
}  // namespace trov_test
