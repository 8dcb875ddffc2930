// The windows area's state: classes, the window tree, focus, capture, the pen and the cursor.
// Everything here belongs to the UI thread; only the message queue (message_queue.h) and the
// clock are reached from other threads.
#pragma once

#include <platform/window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/control/surface.h"

namespace platform::windows {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    HINSTANCE instance = nullptr;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int window_extra = 0;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
    int live_windows = 0;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> window_class;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HINSTANCE instance = nullptr;
    int id = 0;
    Window* parent = nullptr;       // children only
    Window* owner = nullptr;        // top-level windows only
    std::vector<Window*> children;  // z-order, the front one first
    RECT rect{};  // the window: screen coordinates (top-level) or parent's client coordinates
    std::u16string text;
    std::vector<uint8_t> extra;
    LONG_PTR user_data = 0;
    bool destroying = false;

    RECT invalid{};  // client coordinates; empty when valid
    bool erase_pending = false;
    bool frame_pending = false;
    uint64_t paints_begun = 0;

    std::shared_ptr<gdi::Surface> surface;  // top-level windows only, the size of rect
};

inline constexpr ATOM first_class_atom = 0xC000;

struct WindowSystem {
    std::map<std::u16string, std::vector<std::shared_ptr<WindowClass>>> classes;
    // Class atoms run from first_class_atom to 0xFFFF; the next search starts at next_atom.
    std::set<ATOM> atoms_in_use;
    ATOM next_atom = first_class_atom;
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t next_handle = 1;
    std::vector<Window*> top_levels;  // z-order, the front one first
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND foreground = nullptr;
    HCURSOR cursor = nullptr;
    std::shared_ptr<gdi::Surface> background;  // the bare screen, GetDC(NULL)
};

WindowSystem& System();

// The live window of a handle, or null (stale, null or foreign handles).
Window* Find(HWND hwnd);
Window* TopLevelOf(Window* w);
bool IsVisible(const Window* w);  // itself and every ancestor
bool IsAncestor(const Window* ancestor, const Window* w);

// Geometry. The frame's insets come from the style; sizes never go below 0.
int FrameBorder(DWORD style);
int FrameCaption(DWORD style);
POINT ClientOffset(const Window* w);  // the client area's origin in window coordinates
LONG ClientWidth(const Window* w);
LONG ClientHeight(const Window* w);
POINT WindowOriginOnScreen(const Window* w);
POINT ClientOriginOnScreen(const Window* w);
// Where a window's client (0, 0) lies in its top-level window's surface, and the part of the
// surface that shows its client area (cut by every ancestor's client area).
POINT ClientOriginInSurface(const Window* w);
RECT VisibleClientInSurface(const Window* w);
POINT WindowOriginInSurface(const Window* w);
RECT VisibleWindowInSurface(const Window* w);

// Z-order of top-level windows: topmost ones stay in front.
void BringToFront(Window* w);
// The foreground window goes to the frontmost visible top-level window other than `leaving`.
void PickNewForeground(Window* leaving);

// Marks the whole client area (and the frame) for painting, children included.
void InvalidateWhole(Window* w, bool erase);
// Marks a rectangle of w's client area; visible children under it too.
void InvalidateClientRect(Window* w, RECT rect, bool erase);

// Destroys the window trees and forgets every class: the windows part of a device reset.
void ResetWindowTree();

}  // namespace platform::windows
