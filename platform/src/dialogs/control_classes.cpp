#include "control_classes.h"

#include <platform/commctrl.h>
#include <platform/window.h>

namespace platform::dialogs {

extern const char16_t kComboListClass[];
const char16_t kComboListClass[] = u"ComboLBox";

void RegisterControlClasses() {
    struct Entry {
        const char16_t* name;
        WNDPROC proc;
    };
    static const Entry kClasses[] = {
        {u"STATIC", StaticProc},
        {u"BUTTON", ButtonProc},
        {u"EDIT", EditProc},
        {u"COMBOBOX", ComboBoxProc},
        {kComboListClass, &ComboListProc},
        {TRACKBAR_CLASSW, TrackbarProc},
        {PROGRESS_CLASSW, ProgressBarProc},
    };
    for (const Entry& e : kClasses) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = e.proc;
        wc.lpszClassName = e.name;
        RegisterClassW(&wc);  // fails harmlessly when already registered
    }
}

bool IsButton(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == ButtonProc;
}

}  // namespace platform::dialogs
