// Image lists: a row of equally sized images, the icons the panel hands its host.
//
// ImageList_Create returns a list that ImageList_Destroy frees. ImageList_AddMasked adds as many
// images as the bitmap's width holds (the caller keeps and frees the bitmap). Nothing here draws
// the images, so only their number and size are kept: the count and the icon size are what a
// host (and the panel's tests) read of a list. The colour flags and the mask colour are
// accepted and change nothing.
#pragma once

#include <platform/gdi.h>
#include <platform/wintypes.h>

// ImageList_Create flags.
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

PLATFORM_API HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
PLATFORM_API BOOL ImageList_Destroy(HIMAGELIST list);
// Returns the index of the first image added, -1 on failure.
PLATFORM_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
