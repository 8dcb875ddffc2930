// The message queue and the calls that feed and drain it.
//
// Other threads only append to `incoming` (under the lock). The UI thread moves what came in to
// `pending`, which it alone reads, so that turning input into messages (finding the window under
// the pen, the focus window) happens on the UI thread, in arrival order.
#include "message_queue.h"

#include <platform/control/inspection.h>
#include <platform/clock.h>
#include <platform/control/clock.h>
#include <platform/control/pump.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <variant>

#include "clock_state.h"
#include "modal_loop.h"
#include "window_calls.h"
#include "window_system.h"

namespace platform::windows {
namespace {

struct Entry {
    using Item = std::variant<MSG, InputEvent, std::function<void()>>;
    explicit Entry(Item i) : item(std::move(i)) {}
    Item item;
    bool resolved = false;  // input turned into `msg`
    MSG msg{};
    std::vector<POINT> samples;
};

struct Queue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Entry> incoming;  // guarded by lock
    std::set<uintptr_t> live;    // guarded by lock: handles PostMessageW accepts
    std::deque<Entry> pending;   // UI thread only
    bool quit_pending = false;   // UI thread only
    int quit_code = 0;
    std::function<bool()> idle_handler;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

void Append(Entry entry) {
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        q.incoming.push_back(std::move(entry));
    }
    q.wake.notify_all();
}

// Moves what other threads queued into `pending`, running posted functions on the way. Entries
// after a function stay queued while it runs, so that a loop the function runs itself (a pump, a
// modal dialog) takes them in their order, before anything queued later.
void TakeIncoming() {
    Queue& q = TheQueue();
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard guard(q.lock);
            while (!q.incoming.empty() && !fn) {
                Entry& entry = q.incoming.front();
                if (auto* f = std::get_if<std::function<void()>>(&entry.item))
                    fn = std::move(*f);
                else
                    q.pending.push_back(std::move(entry));
                q.incoming.pop_front();
            }
        }
        if (!fn) return;
        fn();
    }
}

// Takes the next message for the filter off the queue, or makes the paint or timer message due.
bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max) {
    Queue& q = TheQueue();
    TakeIncoming();
    for (auto it = q.pending.begin(); it != q.pending.end();) {
        if (auto* input = std::get_if<InputEvent>(&it->item); input && !it->resolved) {
            if (!ResolveInput(*input, it->msg, it->samples)) {
                it = q.pending.erase(it);
                continue;
            }
            it->resolved = true;
        } else if (auto* posted = std::get_if<MSG>(&it->item)) {
            it->msg = *posted;
        }
        if (!MatchesFilter(it->msg.hwnd, filter, it->msg.message, min, max)) {
            ++it;
            continue;
        }
        *out = it->msg;
        bool input = it->resolved;
        std::vector<POINT> samples = std::move(it->samples);
        q.pending.erase(it);
        if (input) PenMessageRemoved(*out, samples);
        return true;
    }
    if (q.quit_pending) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, GetTickCount(), {}};
        q.quit_pending = false;
        return true;
    }
    if (NextPaintMessage(filter, min, max, *out)) return true;
    return NextTimerMessage(filter, min, max, *out);
}

}  // namespace

bool MatchesFilter(HWND target, HWND filter, UINT msg, UINT min, UINT max) {
    if (filter) {
        Window* f = Find(filter);
        Window* t = Find(target);
        if (!f || !t || (t != f && !IsAncestor(f, t))) return false;
    }
    if (min == 0 && max == 0) return true;
    return msg >= min && msg <= max;
}

void QueueInput(InputEvent event) {
    Append(Entry{std::move(event)});
}

void HandleCreated(HWND hwnd) {
    std::lock_guard guard(TheQueue().lock);
    TheQueue().live.insert(reinterpret_cast<uintptr_t>(hwnd));
}

void HandleDestroyed(HWND hwnd) {
    std::lock_guard guard(TheQueue().lock);
    TheQueue().live.erase(reinterpret_cast<uintptr_t>(hwnd));
}

bool WaitForWork() {
    Queue& q = TheQueue();
    if (control::ClockIsManual()) {
        // Time stands still: only the test can move things on.
        std::function<bool()> handler = q.idle_handler;
        return handler && handler();
    }
    std::unique_lock guard(q.lock);
    auto limit = std::chrono::milliseconds(250);
    if (auto due = EarliestTimerDue()) {
        uint64_t now = NowMicros();
        auto until = std::chrono::microseconds(*due > now ? *due - now : 0);
        if (until < limit) limit = std::chrono::duration_cast<std::chrono::milliseconds>(until);
    }
    q.wake.wait_for(guard, limit, [&] { return !q.incoming.empty(); });
    return true;
}

void ResetQueue() {
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        q.incoming.clear();
        q.live.clear();
    }
    q.pending.clear();
    q.quit_pending = false;
    q.quit_code = 0;
    q.idle_handler = nullptr;
}

bool RunModalLoop(const bool& done, const std::function<bool(MSG&)>& pre_dispatch) {
    MSG msg;
    while (!done) {
        if (!TakeMessage(&msg, nullptr, 0, 0)) {
            if (!WaitForWork()) return false;
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (pre_dispatch && pre_dispatch(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace platform::windows

using namespace platform::windows;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wparam, lparam);
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        if (hwnd && !q.live.count(reinterpret_cast<uintptr_t>(hwnd))) return FALSE;
        q.incoming.push_back(Entry{MSG{hwnd, msg, wparam, lparam, GetTickCount(), {}}});
    }
    q.wake.notify_all();
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max) {
    if (!msg || (hwnd && !Find(hwnd))) return -1;
    while (!TakeMessage(msg, hwnd, min, max)) {
        if (!WaitForWork()) return -1;
    }
    return msg->message == WM_QUIT ? 0 : 1;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (msg->hwnd && !Find(msg->hwnd)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    Window* w = Find(msg->hwnd);
    if (!w || !w->proc) return 0;
    if (msg->message != WM_PAINT) return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A paint handler that neither begins painting nor passes the message on would be asked
    // again forever; the window counts as painted instead.
    uint64_t begun = w->paints_begun;
    LRESULT result = w->proc(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    if ((w = Find(msg->hwnd)) && w->paints_begun == begun) SetRectEmpty(&w->invalid);
    return result;
}

void PostQuitMessage(int exit_code) {
    TheQueue().quit_pending = true;
    TheQueue().quit_code = exit_code;
}

namespace platform::control {

int PumpUntilIdle() {
    // A loop that never runs dry is a fault of the program under test; say so instead of hanging.
    constexpr int limit = 10'000'000;
    MSG msg;
    int dispatched = 0;
    while (TakeMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (++dispatched == limit) {
            std::fprintf(stderr, "PumpUntilIdle: the message loop never runs dry\n");
            std::abort();
        }
    }
    return dispatched;
}

int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : -1;
}

void PostToUiThread(std::function<void()> fn) {
    if (fn) Append(Entry{std::move(fn)});
}

void SetIdleHandler(std::function<bool()> handler) {
    TheQueue().idle_handler = std::move(handler);
}

}  // namespace platform::control
