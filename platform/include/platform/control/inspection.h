// Calls the product never makes, through which tests look at what the layer holds and drive it
// as a host or a user would: where a window is and whether it is visible or enabled, the focus
// and the capture, a message posted to a running dialog, a module loaded as the host loads it,
// an image list's contents and a font of any size and weight. The layer makes these calls
// itself as well.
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

// Loads the module at a handheld path; null when it cannot be found or loaded (GetLastError:
// ERROR_MOD_NOT_FOUND) or when its DllMain refuses the attach (ERROR_DLL_INIT_FAILED).
PLATFORM_API HMODULE LoadLibraryW(LPCWSTR path);
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// An exported function of a loaded module by name; null when it has none (or for an ordinal).
PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);

PLATFORM_API int ImageList_GetImageCount(HIMAGELIST list);
PLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);

PLATFORM_API HFONT CreateFontIndirectW(const LOGFONTW* font);
