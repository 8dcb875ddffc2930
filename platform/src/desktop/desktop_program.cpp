// The start of a desktop program: its clock, and the test control read from the environment
// (see <platform/control/desktop.h>).
#include <platform/control/inspection.h>
#include <platform/clock.h>
#include <platform/commctrl.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/control/input.h>
#include <platform/control/pump.h>
#include <platform/desktop.h>
#include <platform/dialog.h>
#include <platform/module.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "../system/modules.h"
#include "../system/utf.h"
#include "../windows/clock_state.h"
#include "../windows/message_queue.h"
#include "../windows/window_calls.h"
#include "handles.h"
#include "program_start.h"

namespace platform::desktop {
namespace {

uint64_t startTime = control::StartTime;

struct Action {
    uint64_t at = 0;  // ms after the start
    std::string kind;
    long argument = 0;
};

std::deque<Action>& Actions() {
    static std::deque<Action> actions;
    return actions;
}

std::optional<long> Number(std::string_view text) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool ParseActions(const std::string& text) {
    std::vector<Action> parsed;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string::npos) end = text.size();
        const std::string_view item(text.data() + begin, end - begin);
        begin = end + 1;
        if (item.empty()) continue;
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) return false;
        const auto at = Number(item.substr(0, colon));
        std::string_view rest = item.substr(colon + 1);
        const size_t second = rest.find(':');
        Action action;
        action.kind = std::string(rest.substr(0, second));
        if (!at || *at < 0) return false;
        action.at = static_cast<uint64_t>(*at);
        const bool takesArgument =
            action.kind == "tap" || action.kind == "key" || action.kind == "progress";
        if (takesArgument) {
            if (second == std::string_view::npos) return false;
            const auto argument = Number(rest.substr(second + 1));
            if (!argument) return false;
            action.argument = *argument;
        } else if ((action.kind != "snapshot" && action.kind != "close") ||
                   second != std::string_view::npos) {
            return false;
        }
        parsed.push_back(action);
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Action& a, const Action& b) { return a.at < b.at; });
    Actions().assign(parsed.begin(), parsed.end());
    return true;
}

std::string TextOf(HWND hwnd) {
    WCHAR text[512];
    const int length = GetWindowTextW(hwnd, text, 512);
    return platform::ToUtf8(std::u16string_view(text, std::max(length, 0)));
}

std::string Describe(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    char place[160];
    std::snprintf(place, sizeof place, "rect=%ld,%ld,%ld,%ld style=0x%08x visible=%d", long(r.left),
                  long(r.top), long(r.right - r.left), long(r.bottom - r.top),
                  unsigned(GetWindowLongW(hwnd, GWL_STYLE)), IsWindowVisible(hwnd) ? 1 : 0);
    return "text=[" + TextOf(hwnd) + "] " + place;
}

void Perform(const Action& action) {
    HWND foreground = GetForegroundWindow();
    const std::string what =
        action.kind +
        (action.kind == "snapshot" ? std::string() : ":" + std::to_string(action.argument));
    if (action.kind == "key") {
        control::InjectKeyDown(static_cast<UINT>(action.argument));
        control::InjectKeyUp(static_cast<UINT>(action.argument));
        control::JournalLine("input", what);
        return;
    }
    if (!IsWindow(foreground)) {
        control::JournalLine("input", what + " no-window");
        return;
    }
    if (action.kind == "close") {
        // What the system menu's Close does.
        PostMessageW(foreground, WM_CLOSE, 0, 0);
        control::JournalLine("input", what);
        return;
    }
    if (action.kind == "snapshot") {
        control::JournalLine("window", Describe(foreground));
        for (HWND c = GetWindow(foreground, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            control::JournalLine("control",
                                 "id=" + std::to_string(GetDlgCtrlID(c)) + " " + Describe(c));
        return;
    }
    HWND control = GetDlgItem(foreground, static_cast<int>(action.argument));
    if (!control) {
        control::JournalLine("input", what + " no-control");
        return;
    }
    if (action.kind == "progress") {
        const LRESULT position = SendMessageW(control, PBM_GETPOS, 0, 0);
        control::JournalLine("progress", "id=" + std::to_string(action.argument) +
                                             " pos=" + std::to_string(position));
        return;
    }
    RECT r{};
    GetWindowRect(control, &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    control::InjectPenDown(middle);
    control::InjectPenUp(middle);
    control::JournalLine("input", what);
}

// Whenever the program would wait on the manual clock: do the next action that is due, or move
// the clock on to whatever comes first, the next timer or the next action.
bool MoveOn() {
    const uint64_t now = control::Now();
    auto& actions = Actions();
    if (!actions.empty() && startTime + actions.front().at <= now) {
        const Action action = actions.front();
        actions.pop_front();
        Perform(action);
        return true;
    }
    std::optional<uint64_t> next;
    if (auto due = windows::EarliestTimerDue()) next = (*due + 999) / 1000;
    if (!actions.empty()) {
        const uint64_t at = startTime + actions.front().at;
        next = next ? std::min(*next, at) : at;
    }
    if (!next) return false;
    // Only the clock moves: the due timer then comes out of the program's own GetMessage, as it
    // would in real time (AdvanceClock would dispatch it from inside this wait instead).
    Sleep(static_cast<DWORD>(*next > now ? *next - now : 1));
    return true;
}

void Complain(const char* variable, const char* value) {
    std::fprintf(stderr, "%s: cannot read \"%s\"; ignored\n", variable, value);
}

}  // namespace

uint64_t ProgramStartTime() {
    return startTime;
}

}  // namespace platform::desktop

namespace platform {

HINSTANCE StartDesktopProgram() {
    using namespace platform::desktop;
    const char* clock = std::getenv("VELOPIS_DESKTOP_CLOCK");
    const std::string clockText = clock != nullptr ? clock : "";
    if (clockText.rfind("manual", 0) == 0) {
        control::UseManualClock();
        const std::string options = clockText.substr(6);
        const std::string grace = ",process-grace=";
        if (options.rfind(grace, 0) == 0) {
            if (auto ms = Number(options.substr(grace.size())); ms && *ms >= 0)
                control::SetProcessGrace(static_cast<uint64_t>(*ms));
            else
                Complain("VELOPIS_DESKTOP_CLOCK", clock);
        } else if (!options.empty()) {
            Complain("VELOPIS_DESKTOP_CLOCK", clock);
        }
        if (const char* input = std::getenv("VELOPIS_DESKTOP_INPUT"); input && !ParseActions(input))
            Complain("VELOPIS_DESKTOP_INPUT", input);
        control::SetIdleHandler(&MoveOn);
    } else {
        if (clock != nullptr) Complain("VELOPIS_DESKTOP_CLOCK", clock);
        control::UseRealTimeClock();
    }
    if (const char* rapi = std::getenv("VELOPIS_RAPI_TEST")) {
        if (auto script = control::ParseRapiScript(rapi))
            control::SetRapiScript(*script);
        else
            Complain("VELOPIS_RAPI_TEST", rapi);
    }
    startTime = control::Now();
    control::JournalLine("start", "");
    return reinterpret_cast<HINSTANCE>(ProgramBase());
}

}  // namespace platform
