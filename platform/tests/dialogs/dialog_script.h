// Driving modal dialogs from a test as a person would: a script of steps, one taken each time
// the dialog's message loop runs out of work (the layer's idle handler). When the script is done
// the loop gives up, so a test whose dialog does not close as expected ends instead of hanging.
#pragma once

#include <platform/control/inspection.h>
#include <platform/control/input.h>
#include <platform/control/pump.h>
#include <platform/window.h>

#include <deque>
#include <functional>
#include <memory>

namespace dialog_test {

class Script {
  public:
    Script() {
        auto steps = steps_;
        platform::control::SetIdleHandler([steps] {
            if (steps->empty()) return false;
            auto step = std::move(steps->front());
            steps->pop_front();
            step();
            return true;
        });
    }
    ~Script() { platform::control::SetIdleHandler({}); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& Then(std::function<void()> step) {
        steps_->push_back(std::move(step));
        return *this;
    }
    bool Done() const { return steps_->empty(); }

  private:
    std::shared_ptr<std::deque<std::function<void()>>> steps_ =
        std::make_shared<std::deque<std::function<void()>>>();
};

inline POINT Centre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline POINT ScreenPoint(HWND window, int client_x, int client_y) {
    POINT p{client_x, client_y};
    ClientToScreen(window, &p);
    return p;
}

// A tap: pen down and up at one screen point.
inline void Tap(POINT p) {
    platform::control::InjectPenDown(p);
    platform::control::InjectPenUp(p);
}

inline void TapItem(HWND dialog, int id) {
    Tap(Centre(GetDlgItem(dialog, id)));
}

}  // namespace dialog_test
