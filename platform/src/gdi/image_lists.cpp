#include "image_lists.h"

#include <platform/control/leaks.h>
#include <platform/imagelist.h>

#include <map>
#include <memory>

#include "painter.h"

namespace platform::gdi {
namespace {

struct ImageList {
    int width = 0, height = 0;
    bool masked = false;
    // Images side by side in one strip, with one opacity flag per pixel.
    Surface strip;
    std::vector<uint8_t> opaque;
    int count = 0;
};

struct Lists {
    std::map<uintptr_t, std::unique_ptr<ImageList>> lists;
    uintptr_t next_handle = 0x10008;  // between the object handles, never reused
};

Lists& State() {
    static Lists lists;
    return lists;
}

ImageList* FindList(HIMAGELIST handle) {
    auto& lists = State().lists;
    auto it = lists.find(reinterpret_cast<uintptr_t>(handle));
    return it == lists.end() ? nullptr : it->second.get();
}

}  // namespace

void ResetImageLists() {
    State().lists.clear();
}

}  // namespace platform::gdi

using namespace platform::gdi;

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) return nullptr;
    auto list = std::make_unique<ImageList>();
    list->width = width;
    list->height = height;
    list->masked = (flags & ILC_MASK) != 0;
    list->strip.height = height;
    Lists& state = State();
    uintptr_t handle = state.next_handle;
    state.next_handle += 16;
    state.lists[handle] = std::move(list);
    return reinterpret_cast<HIMAGELIST>(handle);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    return State().lists.erase(reinterpret_cast<uintptr_t>(handle)) ? TRUE : FALSE;
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP bitmap_handle, COLORREF mask) {
    ImageList* list = FindList(handle);
    const Bitmap* bitmap = Find<Bitmap>(bitmap_handle);
    if (!list || !bitmap) return -1;
    const Surface& from = bitmap->surface;
    const int added = from.width / list->width;
    if (added <= 0) return -1;
    // A bitmap shorter than the images leaves their lower rows transparent; a taller one is cut.
    const int first = list->count;
    const int old_width = list->strip.width;
    const int new_width = old_width + added * list->width;
    Surface strip{new_width, list->height,
                  std::vector<uint32_t>(static_cast<size_t>(new_width) * list->height, 0)};
    std::vector<uint8_t> opaque(strip.pixels.size(), 0);
    const uint32_t transparent = ToRgb(mask);
    for (int y = 0; y < list->height; ++y) {
        for (int x = 0; x < old_width; ++x) {
            strip.pixels[y * new_width + x] = list->strip.pixels[y * old_width + x];
            opaque[y * new_width + x] = list->opaque[y * old_width + x];
        }
        if (y >= from.height) continue;
        for (int x = 0; x < added * list->width; ++x) {
            uint32_t rgb = from.pixels[y * from.width + x];
            strip.pixels[y * new_width + old_width + x] = rgb;
            opaque[y * new_width + old_width + x] = !list->masked || rgb != transparent;
        }
    }
    list->strip = std::move(strip);
    list->opaque = std::move(opaque);
    list->count += added;
    return first;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    ImageList* list = FindList(handle);
    return list ? list->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    ImageList* list = FindList(handle);
    if (!list || !width || !height) return FALSE;
    *width = list->width;
    *height = list->height;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc_handle, int x, int y, UINT style) {
    ImageList* list = FindList(handle);
    Dc* dc = FindDc(dc_handle);
    if (!list || !dc || index < 0 || index >= list->count) return FALSE;
    Painter painter(*dc);
    const bool mask_only = (style & ILD_MASK) != 0;
    for (int row = 0; row < list->height; ++row) {
        for (int column = 0; column < list->width; ++column) {
            const size_t at = static_cast<size_t>(row) * list->strip.width +
                              static_cast<size_t>(index) * list->width + column;
            uint32_t* pixel = painter.At(int64_t{x} + column, int64_t{y} + row);
            if (!pixel) continue;
            if (mask_only) {
                *pixel = list->opaque[at] ? 0x000000 : 0xFFFFFF;
            } else if (list->opaque[at]) {
                *pixel = list->strip.pixels[at];
            }
        }
    }
    return TRUE;
}

namespace platform::control {

int LiveImageLists() {
    return static_cast<int>(platform::gdi::State().lists.size());
}

}  // namespace platform::control
