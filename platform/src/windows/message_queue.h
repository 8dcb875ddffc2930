// The UI thread's queue of posted messages and input, and the pieces the loop draws on.
#pragma once

#include <platform/window.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::windows {

// Input as injected; it becomes a message when the loop reaches it.
struct InputEvent {
    enum class Kind { pen_down, pen_move, pen_up, key_down, key_up, character };
    Kind kind = Kind::pen_down;
    POINT point{};               // pen: screen pixels
    std::vector<POINT> samples;  // pen moves: screen coordinates times 4
    UINT code = 0;               // keys: the virtual key; characters: the UTF-16 unit
};

// Thread-safe: appends to the queue and wakes the loop.
void QueueInput(InputEvent event);

// Turns input into the message for the window that takes it now (input.cpp); false when no
// window takes it. Called in queue order, so the pen's state follows the input.
bool ResolveInput(const InputEvent& event, MSG& msg, std::vector<POINT>& samples);
// The pen's sample buffer, as messages leave the queue (input.cpp).
void PenMessageRemoved(const MSG& msg, std::vector<POINT>& samples);

// Waits until the loop may have something to deliver. False when that can never happen: the
// manual clock with no idle handler, or one that reports it did nothing.
bool WaitForWork();

// The painting and timer messages made on demand (paint.cpp, timers.cpp).
bool MatchesFilter(HWND target, HWND filter, UINT msg, UINT min, UINT max);
bool NextPaintMessage(HWND filter, UINT min, UINT max, MSG& msg);
bool NextTimerMessage(HWND filter, UINT min, UINT max, MSG& msg);
std::optional<uint64_t> EarliestTimerDue();  // clock microseconds

// Removes a window's handle from the set PostMessageW accepts.
void HandleCreated(HWND hwnd);
void HandleDestroyed(HWND hwnd);

void ResetQueue();

}  // namespace platform::windows
