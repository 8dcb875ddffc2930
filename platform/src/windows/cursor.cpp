// The cursor: only which one is set is kept, for the control interface to read.
#include <platform/control/screen.h>
#include <platform/window.h>

#include "window_system.h"

using namespace platform::windows;

namespace {

// The system cursors are fixed objects; their addresses are the handles.
struct SystemCursor {
    ULONG_PTR id;
};
SystemCursor arrow_cursor{32512};
SystemCursor wait_cursor{32514};

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance || !IS_INTRESOURCE(name)) return nullptr;
    for (SystemCursor* c : {&arrow_cursor, &wait_cursor}) {
        if (c->id == reinterpret_cast<ULONG_PTR>(name)) return reinterpret_cast<HCURSOR>(c);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = System().cursor;
    System().cursor = cursor;
    return previous;
}

HCURSOR platform::control::CurrentCursor() {
    return System().cursor;
}
