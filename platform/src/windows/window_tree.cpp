// The window tree's geometry, z-order and invalidation.
#include <algorithm>

#include "window_calls.h"
#include "window_system.h"

namespace platform::windows {

WindowSystem& System() {
    static WindowSystem system;
    return system;
}

Window* Find(HWND hwnd) {
    auto& windows = System().windows;
    auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

Window* TopLevelOf(Window* w) {
    while (w->parent) w = w->parent;
    return w;
}

bool IsVisible(const Window* w) {
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

bool IsAncestor(const Window* ancestor, const Window* w) {
    for (w = w ? w->parent : nullptr; w; w = w->parent) {
        if (w == ancestor) return true;
    }
    return false;
}

int FrameBorder(DWORD style) {
    return (style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0;
}

int FrameCaption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
}

POINT ClientOffset(const Window* w) {
    int border = FrameBorder(w->style);
    return {border, border + FrameCaption(w->style)};
}

LONG ClientWidth(const Window* w) {
    LONG width = w->rect.right - w->rect.left - 2 * FrameBorder(w->style);
    return std::max<LONG>(width, 0);
}

LONG ClientHeight(const Window* w) {
    LONG height = w->rect.bottom - w->rect.top - 2 * FrameBorder(w->style) - FrameCaption(w->style);
    return std::max<LONG>(height, 0);
}

POINT WindowOriginOnScreen(const Window* w) {
    if (!w->parent) return {w->rect.left, w->rect.top};
    POINT parent = ClientOriginOnScreen(w->parent);
    return {parent.x + w->rect.left, parent.y + w->rect.top};
}

POINT ClientOriginOnScreen(const Window* w) {
    POINT origin = WindowOriginOnScreen(w);
    POINT offset = ClientOffset(w);
    return {origin.x + offset.x, origin.y + offset.y};
}

POINT WindowOriginInSurface(const Window* w) {
    POINT origin = WindowOriginOnScreen(w);
    POINT top = WindowOriginOnScreen(TopLevelOf(const_cast<Window*>(w)));
    return {origin.x - top.x, origin.y - top.y};
}

POINT ClientOriginInSurface(const Window* w) {
    POINT origin = WindowOriginInSurface(w);
    POINT offset = ClientOffset(w);
    return {origin.x + offset.x, origin.y + offset.y};
}

// The part of the surface that w's ancestors let show: the intersection of their client areas.
static RECT AncestorClip(const Window* w) {
    const Window* top = TopLevelOf(const_cast<Window*>(w));
    RECT clip{0, 0, top->rect.right - top->rect.left, top->rect.bottom - top->rect.top};
    for (const Window* a = w->parent; a; a = a->parent) {
        POINT o = ClientOriginInSurface(a);
        RECT client{o.x, o.y, o.x + ClientWidth(a), o.y + ClientHeight(a)};
        IntersectRect(&clip, &clip, &client);
    }
    return clip;
}

RECT VisibleClientInSurface(const Window* w) {
    POINT o = ClientOriginInSurface(w);
    RECT client{o.x, o.y, o.x + ClientWidth(w), o.y + ClientHeight(w)};
    RECT clip = AncestorClip(w);
    IntersectRect(&client, &client, &clip);
    return client;
}

RECT VisibleWindowInSurface(const Window* w) {
    POINT o = WindowOriginInSurface(w);
    RECT whole{o.x, o.y, o.x + (w->rect.right - w->rect.left),
               o.y + (w->rect.bottom - w->rect.top)};
    RECT clip = AncestorClip(w);
    IntersectRect(&whole, &whole, &clip);
    return whole;
}

void BringToFront(Window* w) {
    auto& order = System().top_levels;
    order.erase(std::remove(order.begin(), order.end(), w), order.end());
    auto at = order.begin();
    if (!(w->ex_style & WS_EX_TOPMOST)) {
        at = std::find_if(order.begin(), order.end(),
                          [](Window* o) { return !(o->ex_style & WS_EX_TOPMOST); });
    }
    order.insert(at, w);
}

void PickNewForeground(Window* leaving) {
    auto& system = System();
    system.foreground = nullptr;
    for (Window* w : system.top_levels) {
        if (w != leaving && !w->destroying && (w->style & WS_VISIBLE)) {
            system.foreground = w->handle;
            return;
        }
    }
}

void InvalidateClientRect(Window* w, RECT rect, bool erase) {
    RECT client{0, 0, ClientWidth(w), ClientHeight(w)};
    if (!IntersectRect(&rect, &rect, &client)) return;
    UnionRect(&w->invalid, &w->invalid, &rect);
    if (erase) w->erase_pending = true;
    // Children draw into the same surface, over their parent, so what the parent repaints they
    // must repaint after it.
    for (Window* child : w->children) {
        if (!(child->style & WS_VISIBLE)) continue;
        POINT offset = ClientOffset(child);
        RECT inner = rect;
        OffsetRect(&inner, -(child->rect.left + offset.x), -(child->rect.top + offset.y));
        RECT whole{-offset.x, -offset.y, child->rect.right - child->rect.left - offset.x,
                   child->rect.bottom - child->rect.top - offset.y};
        RECT touched;
        if (!IntersectRect(&touched, &inner, &whole)) continue;
        if (FrameBorder(child->style) &&
            (touched.left < 0 || touched.top < 0 || touched.right > ClientWidth(child) ||
             touched.bottom > ClientHeight(child))) {
            child->frame_pending = true;
        }
        InvalidateClientRect(child, inner, erase);
    }
}

void InvalidateWhole(Window* w, bool erase) {
    if (FrameBorder(w->style)) w->frame_pending = true;
    InvalidateClientRect(w, RECT{0, 0, ClientWidth(w), ClientHeight(w)}, erase);
}

}  // namespace platform::windows
