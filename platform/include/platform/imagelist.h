// Image lists: a row of equally sized images with an optional transparency mask.
//
// ImageList_Create returns a list that ImageList_Destroy frees. ImageList_AddMasked copies the
// bitmap, cut into as many images as its width holds (the caller keeps and frees the bitmap);
// with ILC_MASK, pixels of the mask colour become transparent. ImageList_Draw paints one image
// into a DC at (x, y), leaving transparent pixels alone unless ILD_MASK asks for the mask.
#pragma once

#include <platform/gdi.h>
#include <platform/wintypes.h>

// ImageList_Create flags. The colour depth flags are accepted; images are held at 32 bits.
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

// ImageList_Draw styles.
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010  // draws the mask: black where the image is opaque, white elsewhere

#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

PLATFORM_API HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
PLATFORM_API BOOL ImageList_Destroy(HIMAGELIST list);
// Returns the index of the first image added, -1 on failure.
PLATFORM_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
PLATFORM_API int ImageList_GetImageCount(HIMAGELIST list);
PLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
PLATFORM_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
