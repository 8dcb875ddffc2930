// Functions run on the UI thread between messages: a function that runs a loop of its own sees
// the input queued before it, and after it, in the order it was queued.
#include <platform/control/input.h>

#include "window_fixture.h"

class PostedFunctionTest : public WindowTest {};

TEST_F(PostedFunctionTest, ANestedPumpKeepsTheOrderOfInput) {
    HWND w = TopLevel({0, 0, 240, 320});
    platform::control::PumpUntilIdle();
    log.clear();

    using namespace platform::control;
    // The function's own injection stands for input that another thread queues while it runs.
    InjectPenDown({10, 10});
    InjectPenMove({11, 10});
    PostToUiThread([] {
        InjectPenMove({13, 10});
        InjectPenUp({13, 10});
        PumpUntilIdle();
    });
    InjectPenMove({12, 10});
    PumpUntilIdle();

    std::vector<std::pair<UINT, int>> seen;
    for (const LoggedMessage& m : log)
        if (m.hwnd == w && m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST)
            seen.push_back({m.msg, GET_X_LPARAM(m.lparam)});
    const std::vector<std::pair<UINT, int>> expected = {
        {WM_LBUTTONDOWN, 10}, {WM_MOUSEMOVE, 11}, {WM_MOUSEMOVE, 12},
        {WM_MOUSEMOVE, 13},   {WM_LBUTTONUP, 13},
    };
    EXPECT_EQ(seen, expected);
}
