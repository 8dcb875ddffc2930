// Everything the product code calls of the platform, in one include.
#pragma once

#include "platform/com.h"
#include "platform/file.h"
#include "platform/input_method.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/wintypes.h"

// The areas of the other owners, as far as they exist.
#if __has_include("platform/window.h")
#include "platform/window.h"
#endif
#if __has_include("platform/clock.h")
#include "platform/clock.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/imagelist.h")
#include "platform/imagelist.h"
#endif
#if __has_include("platform/dialog.h")
#include "platform/dialog.h"
#endif
#if __has_include("platform/commctrl.h")
#include "platform/commctrl.h"
#endif
#if __has_include("platform/shell.h")
#include "platform/shell.h"
#endif
