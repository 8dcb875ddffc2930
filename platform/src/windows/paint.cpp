// Invalid regions, WM_PAINT and the DCs over window surfaces.
#include "paint.h"

#include <platform/clock.h>
#include <platform/control/screen.h>

#include <functional>
#include <map>

#include "message_queue.h"
#include "window_calls.h"
#include "window_system.h"

namespace platform::windows {
namespace {

// Each DC handed out keeps its surface alive, so a window resized or destroyed while a DC is
// open leaves the DC drawing on the old pixels instead of freed memory.
std::map<HDC, std::shared_ptr<gdi::Surface>>& OpenDCs() {
    static std::map<HDC, std::shared_ptr<gdi::Surface>> dcs;
    return dcs;
}

HDC OpenDC(const std::shared_ptr<gdi::Surface>& surface, POINT origin, RECT clip) {
    HDC dc = gdi::CreateSurfaceDC(*surface, origin, clip);
    if (dc) OpenDCs()[dc] = surface;
    return dc;
}

bool NeedsPaint(const Window* w) {
    return w->frame_pending || !IsRectEmpty(&w->invalid);
}

// Parents come before their children, so what a child draws lands over its parent's pixels.
Window* FirstToPaint(Window* w, HWND filter, UINT min, UINT max) {
    if (!(w->style & WS_VISIBLE) || w->destroying) return nullptr;
    if (NeedsPaint(w)) {
        UINT msg = w->frame_pending ? WM_NCPAINT : WM_PAINT;
        if (MatchesFilter(w->handle, filter, msg, min, max)) return w;
    }
    for (Window* child : w->children) {
        if (Window* found = FirstToPaint(child, filter, min, max)) return found;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<gdi::Surface> BackgroundSurface() {
    auto& background = System().background;
    if (!background) {
        background = std::make_shared<gdi::Surface>();
        background->width = control::ScreenWidth;
        background->height = control::ScreenHeight;
        background->pixels.assign(size_t(background->width) * background->height,
                                  control::ScreenBackground);
    }
    return background;
}

bool NextPaintMessage(HWND filter, UINT min, UINT max, MSG& msg) {
    for (Window* top : System().top_levels) {
        Window* w = FirstToPaint(top, filter, min, max);
        if (!w) continue;
        msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), {}};
        if (w->frame_pending) {
            msg.message = WM_NCPAINT;
            msg.wParam = 1;
            w->frame_pending = false;
        }
        return true;
    }
    return false;
}

void ReleaseWindowDCs() {
    for (auto& [dc, surface] : OpenDCs()) gdi::ReleaseSurfaceDC(dc);
    OpenDCs().clear();
}

}  // namespace platform::windows

using namespace platform::windows;

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (!hwnd) {
        for (Window* top : System().top_levels) InvalidateWhole(top, erase);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        InvalidateClientRect(w, RECT{0, 0, ClientWidth(w), ClientHeight(w)}, erase);
    } else {
        InvalidateClientRect(w, *rect, erase);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!IsVisible(w)) return TRUE;
    if (w->frame_pending) {
        w->frame_pending = false;
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    }
    if ((w = Find(hwnd)) && !IsRectEmpty(&w->invalid)) {
        MSG paint{hwnd, WM_PAINT, 0, 0, GetTickCount(), {}};
        DispatchMessageW(&paint);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) return nullptr;
    if (w->frame_pending) {
        w->frame_pending = false;
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = Find(hwnd))) return nullptr;
    }
    ++w->paints_begun;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = w->invalid;
    bool erase = w->erase_pending;
    SetRectEmpty(&w->invalid);
    w->erase_pending = false;

    POINT origin = ClientOriginInSurface(w);
    RECT clip = paint->rcPaint;
    OffsetRect(&clip, origin.x, origin.y);
    RECT visible = VisibleClientInSurface(w);
    IntersectRect(&clip, &clip, &visible);
    paint->hdc = OpenDC(TopLevelOf(w)->surface, origin, clip);
    if (erase && paint->hdc) {
        paint->fErase =
            SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        auto background = BackgroundSurface();
        return OpenDC(background, POINT{0, 0}, RECT{0, 0, background->width, background->height});
    }
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return OpenDC(TopLevelOf(w)->surface, ClientOriginInSurface(w), VisibleClientInSurface(w));
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return OpenDC(TopLevelOf(w)->surface, WindowOriginInSurface(w), VisibleWindowInSurface(w));
}

int ReleaseDC(HWND, HDC dc) {
    auto it = OpenDCs().find(dc);
    if (it == OpenDCs().end()) return 0;
    platform::gdi::ReleaseSurfaceDC(dc);
    OpenDCs().erase(it);
    return 1;
}
