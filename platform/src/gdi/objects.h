// The drawing area's state: GDI objects and device contexts behind their handles.
//
// Objects and DCs live in tables keyed by handle value; a handle is a number that is never
// reused, so a stale or foreign handle finds nothing. Objects are heap-held, so pointers to them
// (a memory DC's target surface) stay valid while the tables change.
#pragma once

#include <platform/gdi.h>

#include <cstdint>
#include <memory>
#include <variant>

#include "platform/control/surface.h"

namespace platform::gdi {

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    uint32_t rgb = 0;
    bool null() const { return style == PS_NULL; }
};

struct Brush {
    bool null = false;
    uint32_t rgb = 0xFFFFFF;
};

struct Font {
    LOGFONTW request{};
    int em = 0;  // character height in pixels
    bool bold = false;
};

struct Bitmap {
    Surface surface;
    HDC selected_into = nullptr;  // the memory DC holding it, if any
};

struct Object {
    std::variant<Pen, Brush, Font, Bitmap> value;
    bool stock = false;
    int selections = 0;  // DCs that have it selected
};

struct Dc {
    bool memory = false;
    Surface* target = nullptr;
    POINT origin{0, 0};     // where logical (0, 0) lies on the target
    RECT clip{0, 0, 0, 0};  // target coordinates
    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, bitmap = nullptr;
    COLORREF text_colour = RGB(0, 0, 0);
    static constexpr COLORREF bk_colour = RGB(255, 255, 255);  // the opaque text background
    int bk_mode = OPAQUE;
};

// 0x00BBGGRR <-> 0x00RRGGBB.
inline uint32_t ToRgb(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF ToColorref(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Lookups; null for a handle that names no live object of that kind.
Object* FindObject(HGDIOBJ handle);
template <typename T>
T* Find(HGDIOBJ handle) {
    Object* object = FindObject(handle);
    return object ? std::get_if<T>(&object->value) : nullptr;
}
Dc* FindDc(HDC handle);

// A new non-stock object, counted as live until DeleteObject.
HGDIOBJ AddObject(std::variant<Pen, Brush, Font, Bitmap> value);

// The selected objects of a DC (always valid: a DC never holds a deleted object).
const Pen& DcPen(const Dc& dc);
const Brush& DcBrush(const Dc& dc);
const Font& DcFont(const Dc& dc);

// Forgets every DC and non-stock object (a fresh device).
void ResetObjects();

}  // namespace platform::gdi
