// Sizes of the screen and of the parts the layer draws.
#include <platform/control/screen.h>
#include <platform/window.h>

#include "window_calls.h"

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return platform::control::ScreenWidth;
        case SM_CYSCREEN:
            return platform::control::ScreenHeight;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 13;
        case SM_CYCAPTION:
            return 18;
        case SM_CXBORDER:
        case SM_CYBORDER:
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 1;
        default:
            return 0;
    }
}
