// Bitmaps from a module's resources.
#include <platform/module.h>

#include "../system/system_calls.h"
#include "dib.h"
#include "objects.h"

using namespace platform::gdi;

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
    HRSRC resource = FindResourceW(module, name, RT_BITMAP);
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    auto surface = DecodeDib(static_cast<const uint8_t*>(bytes), SizeofResource(module, resource));
    if (!surface) return nullptr;
    Bitmap bitmap;
    bitmap.surface = std::move(*surface);
    return AddObject(std::move(bitmap));
}
