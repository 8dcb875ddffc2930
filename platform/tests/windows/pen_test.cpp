// The pen: which window each pen message goes to and with what coordinates, the buffered
// samples behind GetMouseMovePoints, capture, and keys for the focus window.
#include <platform/control/inspection.h>
#include <platform/control/input.h>

#include "window_fixture.h"

using platform::control::InjectPenDown;
using platform::control::InjectPenMove;
using platform::control::InjectPenUp;

namespace {

POINT ClientPoint(LPARAM lparam) {
    return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

}  // namespace

class PenTest : public WindowTest {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        // A host window covering the lower screen with a panel in it, a disabled and a hidden
        // child beside it, and a captioned window above on the upper screen.
        host = TopLevel({0, 200, 240, 320});
        panel = Child(host, {0, 20, 200, 100}, 1);
        disabled = Child(host, {200, 0, 240, 60}, 2, WS_CHILD | WS_VISIBLE | WS_DISABLED);
        hidden = Child(host, {200, 60, 240, 120}, 3, WS_CHILD);
        dialog = TopLevel({20, 20, 220, 180}, WS_POPUP | WS_CAPTION | WS_VISIBLE);
        platform::control::PumpUntilIdle();
        log.clear();
    }

    // The pen messages of the log (client and frame ones).
    static std::vector<LoggedMessage> PenMessages() {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : log) {
            if ((m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) ||
                (m.msg >= WM_NCMOUSEMOVE && m.msg <= WM_NCLBUTTONUP)) {
                out.push_back(m);
            }
        }
        return out;
    }

    HWND host, panel, disabled, hidden, dialog;
};

TEST_F(PenTest, APenDownGoesToTheWindowUnderIt) {
    struct Case {
        const char* name;
        POINT screen;
        HWND PenTest::*target;  // null member: nobody
        UINT msg;
        POINT client;  // for frame messages: the screen point
    } cases[] = {
        {"panel", {10, 230}, &PenTest::panel, WM_LBUTTONDOWN, {10, 10}},
        {"panel's last pixel", {199, 299}, &PenTest::panel, WM_LBUTTONDOWN, {199, 79}},
        {"host below the panel", {10, 305}, &PenTest::host, WM_LBUTTONDOWN, {10, 105}},
        {"through a disabled child", {220, 210}, &PenTest::host, WM_LBUTTONDOWN, {220, 10}},
        {"through a hidden child", {220, 270}, &PenTest::host, WM_LBUTTONDOWN, {220, 70}},
        {"dialog's client", {30, 50}, &PenTest::dialog, WM_LBUTTONDOWN, {9, 11}},
        {"dialog's caption", {30, 25}, &PenTest::dialog, WM_NCLBUTTONDOWN, {30, 25}},
        {"bare screen", {230, 10}, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        InjectPenDown(c.screen);
        InjectPenUp(c.screen);
        platform::control::PumpUntilIdle();
        auto pen = PenMessages();
        if (!c.target) {
            EXPECT_TRUE(pen.empty());
            continue;
        }
        ASSERT_EQ(pen.size(), 2u);
        EXPECT_EQ(pen[0].hwnd, this->*c.target);
        EXPECT_EQ(pen[0].msg, c.msg);
        POINT p = ClientPoint(pen[0].lparam);
        EXPECT_EQ(p.x, c.client.x);
        EXPECT_EQ(p.y, c.client.y);
        if (c.msg == WM_LBUTTONDOWN) {
            EXPECT_EQ(pen[0].wparam, WPARAM(MK_LBUTTON));
        }
        if (c.msg == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(pen[0].wparam, WPARAM(HTCAPTION));
        }
        EXPECT_EQ(pen[1].hwnd, this->*c.target) << "the up goes where the down went";
    }
}

TEST_F(PenTest, TheWindowThePenWentDownOnKeepsItUntilItLifts) {
    InjectPenDown({10, 230});
    InjectPenMove({10, 150});  // over the dialog
    InjectPenMove({230, 10});  // over the bare screen
    InjectPenUp({230, 10});
    InjectPenMove({50, 250});  // the pen is up: no message
    platform::control::PumpUntilIdle();
    auto pen = PenMessages();
    std::vector<std::pair<UINT, POINT>> expected{{WM_LBUTTONDOWN, {10, 10}},
                                                 {WM_MOUSEMOVE, {10, -70}},
                                                 {WM_MOUSEMOVE, {230, -210}},
                                                 {WM_LBUTTONUP, {230, -210}}};
    ASSERT_EQ(pen.size(), expected.size());
    for (size_t i = 0; i < pen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pen[i].hwnd, panel);
        EXPECT_EQ(pen[i].msg, expected[i].first);
        EXPECT_EQ(ClientPoint(pen[i].lparam).x, expected[i].second.x);
        EXPECT_EQ(ClientPoint(pen[i].lparam).y, expected[i].second.y);
    }
}

TEST_F(PenTest, CaptureTakesThePenWhereverItGoes) {
    SetCapture(panel);
    EXPECT_EQ(GetCapture(), panel);
    InjectPenDown({30, 50});  // on the dialog
    InjectPenUp({30, 50});
    platform::control::PumpUntilIdle();
    auto pen = PenMessages();
    ASSERT_EQ(pen.size(), 2u);
    EXPECT_EQ(pen[0].hwnd, panel);
    EXPECT_EQ(ClientPoint(pen[0].lparam).y, 50 - 220);

    log.clear();
    HWND previous = SetCapture(host);
    EXPECT_EQ(previous, panel);
    ASSERT_EQ(Logged(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Logged(WM_CAPTURECHANGED)[0].hwnd, panel);
    EXPECT_EQ(HWND(Logged(WM_CAPTURECHANGED)[0].lparam), host);
    log.clear();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(Logged(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Logged(WM_CAPTURECHANGED)[0].hwnd, host);
}

TEST_F(PenTest, MovesCarryTheirSamplesForGetMouseMovePoints) {
    // The handler reads samples the way the panel does: at most `room` per move.
    UINT room = 100;
    std::vector<std::vector<POINT>> per_move;
    handlers[panel] = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_MOUSEMOVE) return std::nullopt;
        POINT buffer[100];
        UINT got = 12345;
        EXPECT_TRUE(GetMouseMovePoints(buffer, room, &got));
        per_move.emplace_back(buffer, buffer + got);
        return 0;
    };
    auto same = [](const std::vector<POINT>& a, const std::vector<POINT>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](POINT p, POINT q) { return p.x == q.x && p.y == q.y; });
    };

    struct Case {
        const char* name;
        UINT room;
        std::vector<std::vector<POINT>> moves;  // samples of each move; empty: the position's
        std::vector<std::vector<POINT>> expected;
    } cases[] = {
        {"each move its own samples",
         100,
         {{{41, 922}, {43, 925}}, {{47, 930}}},
         {{{41, 922}, {43, 925}}, {{47, 930}}}},
        {"a move without samples gives its position at four times", 100, {{}}, {{{80, 960}}}},
        {"what did not fit comes with the next move",
         2,
         {{{1, 1}, {2, 2}, {3, 3}}, {{4, 4}}},
         {{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}},
        {"no room, nothing read", 0, {{{5, 5}}}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        per_move.clear();
        room = c.room;
        InjectPenDown({20, 240});
        for (const auto& samples : c.moves) InjectPenMove({20, 240}, samples);
        platform::control::PumpUntilIdle();
        ASSERT_EQ(per_move.size(), c.expected.size());
        for (size_t i = 0; i < per_move.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(same(per_move[i], c.expected[i]));
        }
        InjectPenUp({20, 240});
        platform::control::PumpUntilIdle();
    }
    // Samples left over from the last stroke are gone once the pen goes down again.
    room = 100;
    per_move.clear();
    InjectPenDown({20, 240});
    InjectPenMove({21, 240}, std::vector<POINT>{{84, 960}});
    platform::control::PumpUntilIdle();
    ASSERT_EQ(per_move.size(), 1u);
    EXPECT_TRUE(same(per_move[0], {{84, 960}}));

    UINT got;
    EXPECT_FALSE(GetMouseMovePoints(nullptr, 4, &got));
}

TEST_F(PenTest, ASecondDownWithoutUpLiftsThePenFirst) {
    InjectPenDown({10, 230});
    InjectPenDown({30, 50});
    platform::control::PumpUntilIdle();
    auto pen = PenMessages();
    ASSERT_EQ(pen.size(), 3u);
    EXPECT_EQ(pen[0].msg, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(pen[1].msg, UINT(WM_LBUTTONUP));
    EXPECT_EQ(pen[1].hwnd, panel);
    EXPECT_EQ(pen[2].msg, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(pen[2].hwnd, dialog);
}

TEST_F(PenTest, ADisabledTopLevelWindowSwallowsThePen) {
    EnableWindow(dialog, FALSE);
    InjectPenDown({30, 50});
    InjectPenUp({30, 50});
    platform::control::PumpUntilIdle();
    EXPECT_TRUE(PenMessages().empty());
}
