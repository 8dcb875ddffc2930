// Window, module, image-list and font calls that the public platform headers leave out: where
// a window is and whether it is visible or enabled, which window has the focus or the capture, a
// message posted to a running dialog, a module loaded by path with its exports looked up, how
// many images an image list holds and their size, and a font of any size and weight. Tests and
// the device program include this header to look at the windows and resources the layer holds;
// the layer's own sources call them as well.
#pragma once

#include <platform/gdi.h>
#include <platform/imagelist.h>
#include <platform/module.h>
#include <platform/window.h>

PLATFORM_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
// Visible itself and every ancestor.
PLATFORM_API BOOL IsWindowVisible(HWND hwnd);
PLATFORM_API BOOL IsWindowEnabled(HWND hwnd);
PLATFORM_API HWND GetFocus();
PLATFORM_API HWND GetCapture();
// May be called from any thread.
PLATFORM_API BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Loads the module at a path under the device root, mapped as the file calls map it; null when
// it cannot be found or loaded (GetLastError: ERROR_MOD_NOT_FOUND) or when its DllMain refuses
// the attach (ERROR_DLL_INIT_FAILED).
PLATFORM_API HMODULE LoadLibraryW(LPCWSTR path);
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// An exported function of a loaded module by name; null when it has none (or for an ordinal).
PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);

PLATFORM_API int ImageList_GetImageCount(HIMAGELIST list);
PLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);

PLATFORM_API HFONT CreateFontIndirectW(const LOGFONTW* font);
