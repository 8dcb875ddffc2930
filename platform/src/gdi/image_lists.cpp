#include "image_lists.h"

#include <platform/control/inspection.h>
#include <platform/control/leaks.h>
#include <platform/imagelist.h>

#include <map>
#include <memory>

#include "objects.h"

namespace platform::gdi {
namespace {

struct ImageList {
    int width = 0, height = 0;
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

HIMAGELIST ImageList_Create(int width, int height, UINT, int, int) {
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) return nullptr;
    auto list = std::make_unique<ImageList>();
    list->width = width;
    list->height = height;
    Lists& state = State();
    uintptr_t handle = state.next_handle;
    state.next_handle += 16;
    state.lists[handle] = std::move(list);
    return reinterpret_cast<HIMAGELIST>(handle);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    return State().lists.erase(reinterpret_cast<uintptr_t>(handle)) ? TRUE : FALSE;
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP bitmap_handle, COLORREF) {
    ImageList* list = FindList(handle);
    const Bitmap* bitmap = Find<Bitmap>(bitmap_handle);
    if (!list || !bitmap) return -1;
    const int added = bitmap->surface.width / list->width;
    if (added <= 0) return -1;
    const int first = list->count;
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

namespace platform::control {

int LiveImageLists() {
    return static_cast<int>(platform::gdi::State().lists.size());
}

}  // namespace platform::control
