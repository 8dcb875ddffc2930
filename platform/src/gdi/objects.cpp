#include "objects.h"

#include <platform/control/leaks.h>

#include <algorithm>
#include <map>
#include <utility>

#include "fonts.h"
#include "gdi_calls.h"

namespace platform::gdi {
namespace {

struct Tables {
    std::map<uintptr_t, std::unique_ptr<Object>> objects;
    std::map<uintptr_t, std::unique_ptr<Dc>> dcs;
    // Handle values start high and step by 16, far from the small numbers that stand for system
    // colour brushes, and are never handed out twice.
    uintptr_t next_handle = 0x10000;
    int live_objects = 0;
    int selections_left_at_delete = 0;
    HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
    HGDIOBJ default_bitmap = nullptr;  // the 1x1 bitmap every memory DC starts with
    HGDIOBJ sys_colour_brushes[COLOR_3DLIGHT + 1] = {};

    Tables() {
        auto brush = [&](int index, uint32_t rgb, bool null = false) {
            stock[index] = AddStock(Brush{null, rgb});
        };
        brush(WHITE_BRUSH, 0xFFFFFF);
        brush(LTGRAY_BRUSH, 0xC0C0C0);
        brush(GRAY_BRUSH, 0x808080);
        brush(DKGRAY_BRUSH, 0x404040);
        brush(BLACK_BRUSH, 0x000000);
        brush(NULL_BRUSH, 0, true);
        stock[WHITE_PEN] = AddStock(Pen{PS_SOLID, 1, 0xFFFFFF});
        stock[BLACK_PEN] = AddStock(Pen{PS_SOLID, 1, 0x000000});
        stock[NULL_PEN] = AddStock(Pen{PS_NULL, 1, 0});
        stock[SYSTEM_FONT] = AddStock(SystemFont());
        stock[DEFAULT_GUI_FONT] = AddStock(SystemFont());
        Bitmap one_pixel;
        one_pixel.surface = Surface{1, 1, {0xFFFFFF}};
        default_bitmap = AddStock(std::move(one_pixel));
    }

    uintptr_t NewHandle() {
        uintptr_t handle = next_handle;
        next_handle += 16;
        return handle;
    }

    HGDIOBJ AddStock(std::variant<Pen, Brush, Font, Bitmap> value) {
        uintptr_t handle = NewHandle();
        objects[handle] = std::make_unique<Object>(Object{std::move(value), true, 0});
        return reinterpret_cast<HGDIOBJ>(handle);
    }
};

Tables& State() {
    static Tables tables;
    return tables;
}

uintptr_t Key(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

HDC NewDc(std::unique_ptr<Dc> dc) {
    Tables& t = State();
    dc->pen = t.stock[BLACK_PEN];
    dc->brush = t.stock[WHITE_BRUSH];
    dc->font = t.stock[SYSTEM_FONT];
    for (HGDIOBJ object : {dc->pen, dc->brush, dc->font}) FindObject(object)->selections++;
    uintptr_t handle = t.NewHandle();
    t.dcs[handle] = std::move(dc);
    return reinterpret_cast<HDC>(handle);
}

RECT Bounds(const Surface& surface) {
    return RECT{0, 0, surface.width, surface.height};
}

RECT Intersect(RECT a, RECT b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Moves the selections out of a DC that goes away; returns whether anything but the DC's
// defaults was still selected.
bool DropSelections(Dc& dc) {
    bool foreign = false;
    for (HGDIOBJ handle : {dc.pen, dc.brush, dc.font, dc.bitmap}) {
        Object* object = FindObject(handle);
        if (!object) continue;
        object->selections--;
        if (!object->stock) foreign = true;
        if (auto* bitmap = std::get_if<Bitmap>(&object->value)) bitmap->selected_into = nullptr;
    }
    return foreign;
}

}  // namespace

Object* FindObject(HGDIOBJ handle) {
    auto& objects = State().objects;
    auto it = objects.find(Key(handle));
    return it == objects.end() ? nullptr : it->second.get();
}

Dc* FindDc(HDC handle) {
    auto& dcs = State().dcs;
    auto it = dcs.find(Key(handle));
    return it == dcs.end() ? nullptr : it->second.get();
}

HGDIOBJ AddObject(std::variant<Pen, Brush, Font, Bitmap> value) {
    Tables& t = State();
    uintptr_t handle = t.NewHandle();
    t.objects[handle] = std::make_unique<Object>(Object{std::move(value), false, 0});
    t.live_objects++;
    return reinterpret_cast<HGDIOBJ>(handle);
}

const Pen& DcPen(const Dc& dc) {
    return *Find<Pen>(dc.pen);
}
const Brush& DcBrush(const Dc& dc) {
    return *Find<Brush>(dc.brush);
}
const Font& DcFont(const Dc& dc) {
    return *Find<Font>(dc.font);
}

void ResetObjects() {
    Tables& t = State();
    t.dcs.clear();
    for (auto it = t.objects.begin(); it != t.objects.end();) {
        if (it->second->stock) {
            it->second->selections = 0;
            ++it;
        } else {
            it = t.objects.erase(it);
        }
    }
    t.live_objects = 0;
    t.selections_left_at_delete = 0;
}

HDC CreateSurfaceDC(Surface& target, POINT origin, RECT clip) {
    auto dc = std::make_unique<Dc>();
    dc->target = &target;
    dc->origin = origin;
    dc->clip = Intersect(clip, Bounds(target));
    return NewDc(std::move(dc));
}

void ReleaseSurfaceDC(HDC handle) {
    Dc* dc = FindDc(handle);
    if (!dc || dc->memory) return;
    DropSelections(*dc);
    State().dcs.erase(Key(handle));
}

void FillSurfaceRect(Surface& target, RECT rect, uint32_t rgb) {
    if (target.pixels.size() != static_cast<size_t>(target.width) * target.height) return;
    RECT r = Intersect(rect, Bounds(target));
    for (LONG y = r.top; y < r.bottom; ++y) {
        uint32_t* row = target.pixels.data() + static_cast<size_t>(y) * target.width;
        std::fill(row + r.left, row + r.right, rgb);
    }
}

}  // namespace platform::gdi

using namespace platform::gdi;

COLORREF GetSysColor(int index) {
    // A light grey face with a blue highlight: the handheld's standard scheme.
    switch (index) {
        case COLOR_SCROLLBAR:
        case COLOR_MENU:
        case COLOR_BTNFACE:
        case COLOR_3DLIGHT:
            return RGB(192, 192, 192);
        case COLOR_BACKGROUND:
        case COLOR_WINDOW:
        case COLOR_BTNHIGHLIGHT:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_CAPTIONTEXT:
        case COLOR_INACTIVECAPTIONTEXT:
            return RGB(255, 255, 255);
        case COLOR_ACTIVECAPTION:
        case COLOR_HIGHLIGHT:
            return RGB(0, 0, 128);
        case COLOR_INACTIVECAPTION:
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return RGB(128, 128, 128);
        case COLOR_WINDOWFRAME:
        case COLOR_MENUTEXT:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
        case COLOR_3DDKSHADOW:
            return RGB(0, 0, 0);
        default:
            return 0;
    }
}

HBRUSH GetSysColorBrush(int index) {
    Tables& t = State();
    if (index < 0 || index > COLOR_3DLIGHT) return nullptr;
    if (!t.sys_colour_brushes[index]) {
        t.sys_colour_brushes[index] = t.AddStock(Brush{false, ToRgb(GetSysColor(index))});
    }
    return t.sys_colour_brushes[index];
}

HDC CreateCompatibleDC(HDC) {
    Tables& t = State();
    auto dc = std::make_unique<Dc>();
    dc->memory = true;
    dc->bitmap = t.default_bitmap;
    Object* bitmap = FindObject(dc->bitmap);
    bitmap->selections++;
    dc->target = &std::get<Bitmap>(bitmap->value).surface;
    dc->clip = Bounds(*dc->target);
    return NewDc(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    // A window DC goes back through its windows-area call; deleting it here would leave that
    // area holding a dead handle.
    if (!dc->memory) return FALSE;
    if (DropSelections(*dc)) State().selections_left_at_delete++;
    State().dcs.erase(Key(handle));
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ new_object) {
    Dc* dc = FindDc(handle);
    Object* object = FindObject(new_object);
    if (!dc || !object) return nullptr;
    HGDIOBJ* slot = nullptr;
    if (std::holds_alternative<Pen>(object->value)) slot = &dc->pen;
    if (std::holds_alternative<Brush>(object->value)) slot = &dc->brush;
    if (std::holds_alternative<Font>(object->value)) slot = &dc->font;
    if (auto* bitmap = std::get_if<Bitmap>(&object->value)) {
        if (!dc->memory) return nullptr;
        if (bitmap->selected_into && bitmap->selected_into != handle) return nullptr;
        slot = &dc->bitmap;
    }
    HGDIOBJ previous = *slot;
    if (previous == new_object) return previous;
    Object* old = FindObject(previous);
    old->selections--;
    if (auto* old_bitmap = std::get_if<Bitmap>(&old->value)) old_bitmap->selected_into = nullptr;
    object->selections++;
    *slot = new_object;
    if (auto* bitmap = std::get_if<Bitmap>(&object->value)) {
        // Default bitmap is shared by every fresh memory DC; it is never drawn on in earnest.
        if (!object->stock) bitmap->selected_into = handle;
        dc->target = &bitmap->surface;
        dc->clip = Bounds(bitmap->surface);
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* object = FindObject(handle);
    if (!object) return FALSE;
    if (object->stock) return TRUE;
    if (object->selections > 0) return FALSE;
    Tables& t = State();
    t.objects.erase(Key(handle));
    t.live_objects--;
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    Tables& t = State();
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    return t.stock[index];
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(handle);
    if (!dc) return ERROR;
    RECT r{left + dc->origin.x, top + dc->origin.y, right + dc->origin.x, bottom + dc->origin.y};
    dc->clip = Intersect(dc->clip, r);
    return dc->clip.left < dc->clip.right && dc->clip.top < dc->clip.bottom ? SIMPLEREGION
                                                                            : NULLREGION;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style < PS_SOLID || style > PS_NULL) return nullptr;
    return AddObject(Pen{style, width < 1 ? 1 : width, ToRgb(colour)});
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return AddObject(Brush{false, ToRgb(colour)});
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Large enough for any window of the screen several times over; a bigger request is a fault.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    Bitmap bitmap;
    bitmap.surface.width = width;
    bitmap.surface.height = height;
    bitmap.surface.pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFF);
    return AddObject(std::move(bitmap));
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    Dc* dc = FindDc(handle);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->text_colour, colour);
}

int SetBkMode(HDC handle, int mode) {
    Dc* dc = FindDc(handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bk_mode, mode);
}

namespace platform::control {

int OpenDeviceContexts() {
    return static_cast<int>(State().dcs.size());
}
int SelectionsLeftAtDelete() {
    return State().selections_left_at_delete;
}
int LiveGdiObjects() {
    return State().live_objects;
}

}  // namespace platform::control
