// Creating, destroying, showing and placing windows; their data and text.
#include <platform/control/inspection.h>
#include <platform/control/leaks.h>

#include <algorithm>
#include <cstring>

#include "message_queue.h"
#include "pen.h"
#include "timers.h"
#include "window_calls.h"
#include "window_classes.h"
#include "window_system.h"

namespace platform::windows {
namespace {

// A top-level window's surface starts white, as an empty window shows before it is painted.
std::shared_ptr<gdi::Surface> NewSurface(const RECT& rect) {
    auto surface = std::make_shared<gdi::Surface>();
    surface->width = std::max<LONG>(rect.right - rect.left, 0);
    surface->height = std::max<LONG>(rect.bottom - rect.top, 0);
    surface->pixels.assign(size_t(surface->width) * surface->height, 0xFFFFFF);
    return surface;
}

// Marks what a child covers in its parent for repainting (it moved away or was hidden).
void InvalidateUnder(Window* w) {
    if (!w->parent || !IsVisible(w->parent)) return;
    InvalidateClientRect(w->parent, w->rect, true);
}

// The class's extra bytes, read and written at a byte offset; out of range reads 0, writes nothing.
template <typename T>
T ReadExtra(const Window* w, int offset) {
    T value = 0;
    if (offset >= 0 && size_t(offset) + sizeof(T) <= w->extra.size()) {
        std::memcpy(&value, w->extra.data() + offset, sizeof value);
    }
    return value;
}

template <typename T>
T WriteExtra(Window* w, int offset, T value) {
    T old = ReadExtra<T>(w, offset);
    if (offset >= 0 && size_t(offset) + sizeof(T) <= w->extra.size()) {
        std::memcpy(w->extra.data() + offset, &value, sizeof value);
    }
    return old;
}

void CollectSubtree(Window* w, std::vector<Window*>& out) {
    out.push_back(w);
    for (Window* child : w->children) CollectSubtree(child, out);
}

void SendDestroy(Window* w) {
    HWND hwnd = w->handle;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // Copy: a WM_DESTROY handler may not change the children, but stay safe if it tries.
    std::vector<Window*> children = w->children;
    for (Window* child : children) {
        if (Find(child->handle)) SendDestroy(child);
    }
}

void SendNcDestroy(Window* w) {
    std::vector<Window*> children = w->children;
    for (Window* child : children) {
        if (Find(child->handle)) SendNcDestroy(child);
    }
    SendMessageW(w->handle, WM_NCDESTROY, 0, 0);
}

}  // namespace

void ResetWindowTree() {
    auto& system = System();
    while (!system.top_levels.empty()) {
        Window* w = system.top_levels.back();
        DestroyWindow(w->handle);
        // A window whose WM_DESTROY destroyed it already is gone; anything else is forgotten.
        if (!system.top_levels.empty() && system.top_levels.back() == w)
            system.top_levels.pop_back();
    }
    system.windows.clear();
    system.classes.clear();
    system.atoms_in_use.clear();
    system.next_atom = first_class_atom;
    system.focus = system.capture = system.foreground = nullptr;
    system.cursor = nullptr;
    system.background.reset();
}

}  // namespace platform::windows

using namespace platform::windows;

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent_handle, HMENU menu,
                     HINSTANCE instance, LPVOID param) {
    auto& system = System();
    std::shared_ptr<WindowClass> window_class = FindClass(class_name, instance);
    if (!window_class) return nullptr;
    Window* parent = Find(parent_handle);
    if (parent_handle && !parent) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = reinterpret_cast<HWND>(system.next_handle++ << 4);
    w->window_class = window_class;
    w->proc = window_class->proc;
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    w->instance = instance;
    w->extra.assign(size_t(window_class->window_extra), 0);
    if (window_name && !IS_INTRESOURCE(window_name)) w->text = window_name;
    bool child = (style & WS_CHILD) != 0;
    if (child) {
        w->parent = parent;
        w->id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        w->owner = parent ? TopLevelOf(parent) : nullptr;
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = GetSystemMetrics(SM_CXSCREEN);
            height = GetSystemMetrics(SM_CYSCREEN);
        }
    }
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (!child) w->surface = NewSurface(w->rect);

    system.windows.emplace(reinterpret_cast<uintptr_t>(w->handle), std::move(owned));
    if (child) {
        parent->children.insert(parent->children.begin(), w);
    } else {
        system.top_levels.push_back(w);
        BringToFront(w);
    }
    ++window_class->live_windows;
    HandleCreated(w->handle);
    InvalidateWhole(w, true);

    HWND hwnd = w->handle;
    CREATESTRUCTW create{param, instance, menu,        parent_handle, height,     width,
                         y,     x,        LONG(style), window_name,   class_name, ex_style};
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = Find(hwnd))) return nullptr;
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if ((style & WS_VISIBLE) && Find(hwnd)) {
        ShowWindow(hwnd, (ex_style & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    }
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    auto& system = System();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->destroying) return TRUE;

    // Owned windows go first, whole.
    std::vector<HWND> owned;
    for (Window* o : system.top_levels) {
        if (o->owner == w) owned.push_back(o->handle);
    }
    for (HWND o : owned) DestroyWindow(o);
    if (!(w = Find(hwnd))) return TRUE;

    std::vector<Window*> subtree;
    CollectSubtree(w, subtree);
    for (Window* d : subtree) d->destroying = true;
    if (IsVisible(w)) InvalidateUnder(w);
    bool had_foreground = system.foreground == hwnd;
    for (Window* d : subtree) {
        if (system.focus == d->handle) system.focus = nullptr;
        if (system.capture == d->handle) system.capture = nullptr;
        PenWindowGone(d->handle);
    }

    SendDestroy(w);
    SendNcDestroy(w);

    subtree.clear();
    CollectSubtree(w, subtree);
    if (w->parent) {
        auto& siblings = w->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    } else {
        auto& order = system.top_levels;
        order.erase(std::remove(order.begin(), order.end(), w), order.end());
        for (Window* o : order) {
            if (o->owner == w) o->owner = nullptr;
        }
    }
    if (had_foreground || system.foreground == hwnd) PickNewForeground(w);
    for (Window* d : subtree) {
        KillTimersOf(d->handle);
        HandleDestroyed(d->handle);
        --d->window_class->live_windows;
    }
    for (Window* d : subtree) system.windows.erase(reinterpret_cast<uintptr_t>(d->handle));
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    auto& system = System();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (!was_visible) return FALSE;
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = Find(hwnd))) return TRUE;
        InvalidateUnder(w);
        w->style &= ~WS_VISIBLE;
        Window* focus = Find(system.focus);
        if (focus && (focus == w || IsAncestor(w, focus))) SetFocus(nullptr);
        if (system.foreground == hwnd) PickNewForeground(w);
        return TRUE;
    }
    if (!was_visible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(hwnd))) return FALSE;
        w->style |= WS_VISIBLE;
        InvalidateWhole(w, true);
    }
    bool activate = cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA;
    if (activate && !w->parent) SetForegroundWindow(hwnd);
    return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && IsVisible(w) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT old = w->rect;
    RECT now{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    bool moved = old.left != now.left || old.top != now.top;
    bool resized = (old.right - old.left) != (now.right - now.left) ||
                   (old.bottom - old.top) != (now.bottom - now.top);
    if (!moved && !resized) {
        if (repaint) InvalidateWhole(w, true);
        return TRUE;
    }
    if (repaint && IsVisible(w)) InvalidateUnder(w);
    w->rect = now;
    if (!w->parent && resized) w->surface = NewSurface(now);
    // Children's pixels live in the top-level surface, so a child that moved must be drawn again
    // where it is now; a top-level window keeps its pixels unless it was resized.
    if (w->parent || resized || repaint) InvalidateWhole(w, true);
    if (moved) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
    if (resized && (w = Find(hwnd))) {
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, ClientWidth(w), ClientHeight(w)};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    POINT o = WindowOriginOnScreen(w);
    *rect =
        RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOriginOnScreen(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOriginOnScreen(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent->handle;
    return w->owner ? w->owner->handle : nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    auto& system = System();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (cmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
    const std::vector<Window*>& siblings = w->parent ? w->parent->children : system.top_levels;
    auto it = std::find(siblings.begin(), siblings.end(), w);
    switch (cmd) {
        case GW_HWNDFIRST:
            return siblings.front()->handle;
        case GW_HWNDLAST:
            return siblings.back()->handle;
        case GW_HWNDNEXT:
            return it + 1 == siblings.end() ? nullptr : (*(it + 1))->handle;
        case GW_HWNDPREV:
            return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
        default:
            return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = Find(parent);
    Window* w = Find(hwnd);
    return p && w && IsAncestor(p, w) ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->parent ? w->id : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            return LONG(w->style);
        case GWL_EXSTYLE:
            return LONG(w->ex_style);
        case GWLP_USERDATA:
            return w->user_data;
    }
    return ReadExtra<LONG_PTR>(w, index);
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
        case GWLP_WNDPROC:
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWLP_ID:
            w->id = static_cast<int>(value);
            return old;
        case GWL_STYLE:
            // Visibility and enabling change through ShowWindow and EnableWindow only.
            w->style = (DWORD(value) & ~(WS_VISIBLE | WS_DISABLED)) |
                       (w->style & (WS_VISIBLE | WS_DISABLED));
            return old;
        case GWL_EXSTYLE:
            w->ex_style = DWORD(value);
            return old;
        case GWLP_USERDATA:
            w->user_data = value;
            return old;
        case GWLP_HINSTANCE:
        case GWLP_HWNDPARENT:
            return 0;
    }
    return WriteExtra<LONG_PTR>(w, index, value);
}

LONG GetWindowLongW(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index < 0) return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
    return ReadExtra<LONG>(w, index);
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count) {
    if (!Find(hwnd) || !buffer || max_count <= 0) return 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, WPARAM(max_count), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int platform::control::LiveWindows() {
    return static_cast<int>(System().windows.size());
}
