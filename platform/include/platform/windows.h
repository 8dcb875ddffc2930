// Everything the product code calls of the platform, in one include.
#pragma once

#include "platform/clock.h"
#include "platform/com.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "platform/input_method.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/wintypes.h"
