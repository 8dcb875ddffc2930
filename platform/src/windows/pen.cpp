// Pen and key input: injection, the window each event goes to, and the pen's sample buffer.
#include "pen.h"

#include <platform/control/inspection.h>
#include <platform/clock.h>
#include <platform/control/input.h>

#include <deque>
#include <mutex>

#include "message_queue.h"
#include "window_calls.h"

namespace platform::windows {
namespace {

// Enough for several seconds of samples; a window that never reads them loses the newest.
constexpr size_t max_buffered_samples = 4096;

// What the injecting side knows: whether the pen is down and where (any thread, under lock).
struct Injection {
    std::mutex lock;
    bool down = false;
    POINT last{};
};

// What the UI thread knows as it turns input into messages.
struct PenState {
    HWND holder = nullptr;   // the window the pen went down on, until it lifts
    bool frame_hit = false;  // it went down on that window's frame
    std::deque<POINT> samples;
};

Injection& TheInjection() {
    static Injection injection;
    return injection;
}

PenState& ThePen() {
    static PenState pen;
    return pen;
}

bool InClient(const Window* w, POINT screen) {
    POINT o = ClientOriginOnScreen(w);
    return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + ClientWidth(w) &&
           screen.y < o.y + ClientHeight(w);
}

bool InWindow(const Window* w, POINT screen) {
    RECT r;
    GetWindowRect(w->handle, &r);
    return PtInRect(&r, screen) != FALSE;
}

Window* HitChild(Window* w, POINT screen) {
    if (!InClient(w, screen)) return w;
    for (Window* child : w->children) {
        if (!(child->style & WS_VISIBLE) || !InWindow(child, screen)) continue;
        if (child->style & WS_DISABLED) continue;
        return HitChild(child, screen);
    }
    return w;
}

LPARAM ClientLParam(const Window* w, POINT screen) {
    POINT o = ClientOriginOnScreen(w);
    return MAKELPARAM(screen.x - o.x, screen.y - o.y);
}

UINT FrameHitCode(const Window* w, POINT screen) {
    POINT o = WindowOriginOnScreen(w);
    int border = FrameBorder(w->style);
    int caption = FrameCaption(w->style);
    bool in_caption = screen.y >= o.y + border && screen.y < o.y + border + caption;
    return in_caption ? HTCAPTION : HTBORDER;
}

void Inject(InputEvent event) {
    QueueInput(std::move(event));
}

void Inject(InputEvent::Kind kind, POINT point, UINT code = 0) {
    InputEvent event;
    event.kind = kind;
    event.point = point;
    event.code = code;
    Inject(std::move(event));
}

}  // namespace

Window* HitTest(POINT screen) {
    for (Window* w : System().top_levels) {
        if (!(w->style & WS_VISIBLE) || w->destroying || !InWindow(w, screen)) continue;
        return HitChild(w, screen);
    }
    return nullptr;
}

void PenWindowGone(HWND hwnd) {
    if (ThePen().holder == hwnd) ThePen().holder = nullptr;
}

void ResetPen() {
    ThePen() = PenState{};
    std::lock_guard guard(TheInjection().lock);
    TheInjection().down = false;
    TheInjection().last = {};
}

bool ResolveInput(const InputEvent& event, MSG& msg, std::vector<POINT>& samples) {
    using Kind = InputEvent::Kind;
    auto& system = System();
    PenState& pen = ThePen();
    msg = MSG{nullptr, 0, 0, 0, GetTickCount(), event.point};

    if (event.kind == Kind::key_down || event.kind == Kind::key_up ||
        event.kind == Kind::character) {
        Window* focus = Find(system.focus);
        if (!focus) return false;
        msg.hwnd = focus->handle;
        msg.wParam = event.code;
        msg.message = event.kind == Kind::key_down ? WM_KEYDOWN
                      : event.kind == Kind::key_up ? WM_KEYUP
                                                   : WM_CHAR;
        msg.lParam = event.kind == Kind::key_up ? LPARAM(0xC0000001u) : 1;
        return true;
    }

    Window* target = nullptr;
    if (event.kind == Kind::pen_down) {
        Window* hit = HitTest(event.point);
        if (hit && (TopLevelOf(hit)->style & WS_DISABLED)) hit = nullptr;
        pen.holder = hit ? hit->handle : nullptr;
        pen.frame_hit = hit && !InClient(hit, event.point);
        target = hit;
    } else {
        target = Find(pen.holder);
        if (target && (target->style & WS_DISABLED)) target = nullptr;
        if (event.kind == Kind::pen_up) pen.holder = nullptr;
    }
    // The capture window takes the pen wherever it is, as client input.
    if (Window* capture = Find(system.capture)) {
        target = capture;
    } else if (target && pen.frame_hit) {
        msg.hwnd = target->handle;
        msg.message = event.kind == Kind::pen_down ? WM_NCLBUTTONDOWN
                      : event.kind == Kind::pen_up ? WM_NCLBUTTONUP
                                                   : WM_NCMOUSEMOVE;
        msg.wParam = FrameHitCode(target, event.point);
        msg.lParam = MAKELPARAM(event.point.x, event.point.y);
        return true;
    }
    if (!target) return false;
    msg.hwnd = target->handle;
    msg.lParam = ClientLParam(target, event.point);
    switch (event.kind) {
        case Kind::pen_down:
            msg.message = WM_LBUTTONDOWN;
            msg.wParam = MK_LBUTTON;
            break;
        case Kind::pen_move:
            msg.message = WM_MOUSEMOVE;
            msg.wParam = MK_LBUTTON;
            samples = event.samples;
            break;
        default:
            msg.message = WM_LBUTTONUP;
            msg.wParam = 0;
            break;
    }
    return true;
}

void PenMessageRemoved(const MSG& msg, std::vector<POINT>& samples) {
    PenState& pen = ThePen();
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) pen.samples.clear();
    for (const POINT& p : samples) {
        if (pen.samples.size() >= max_buffered_samples) break;
        pen.samples.push_back(p);
    }
}

}  // namespace platform::windows

using namespace platform::windows;

BOOL GetMouseMovePoints(POINT* points, UINT count, UINT* retrieved) {
    if (!points || !retrieved) return FALSE;
    auto& samples = ThePen().samples;
    UINT n = 0;
    for (; n < count && !samples.empty(); ++n) {
        points[n] = samples.front();
        samples.pop_front();
    }
    *retrieved = n;
    return TRUE;
}

namespace platform::control {

void InjectPenDown(POINT screen) {
    Injection& in = TheInjection();
    std::lock_guard guard(in.lock);
    if (in.down) Inject(InputEvent::Kind::pen_up, in.last);
    in.down = true;
    in.last = screen;
    Inject(InputEvent::Kind::pen_down, screen);
}

void InjectPenMove(POINT screen, std::span<const POINT> samples) {
    Injection& in = TheInjection();
    std::lock_guard guard(in.lock);
    if (!in.down) return;
    in.last = screen;
    InputEvent event;
    event.kind = InputEvent::Kind::pen_move;
    event.point = screen;
    event.samples.assign(samples.begin(), samples.end());
    if (event.samples.empty()) event.samples.push_back(POINT{screen.x * 4, screen.y * 4});
    Inject(std::move(event));
}

void InjectPenUp(POINT screen) {
    Injection& in = TheInjection();
    std::lock_guard guard(in.lock);
    if (!in.down) return;
    in.down = false;
    in.last = screen;
    Inject(InputEvent::Kind::pen_up, screen);
}

void InjectKeyDown(UINT virtual_key) {
    Inject(InputEvent::Kind::key_down, {}, virtual_key);
}

void InjectKeyUp(UINT virtual_key) {
    Inject(InputEvent::Kind::key_up, {}, virtual_key);
}

void InjectChar(WCHAR character) {
    Inject(InputEvent::Kind::character, {}, character);
}

}  // namespace platform::control
