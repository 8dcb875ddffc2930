#include "wait_for_connection.h"

#include <platform/desktop.h>

namespace {

// The dialog's Cancel sends the system's cancel command, as closing it does.
static_assert(connect_dialog::CancelButton == IDCANCEL);

WaitState* CurrentWait = nullptr;

bool Connected(const RAPIINIT* rapiInit) {
    return WaitForSingleObject(rapiInit->heRapiInit, ConnectionPollMs) == WAIT_OBJECT_0;
}

void OnTimer(HWND dialog) {
    WaitState& wait = *CurrentWait;
    wait.ElapsedMs += WaitTimerPeriod;
    if (Connected(wait.RapiInit)) {
        DestroyWindow(dialog);
        wait.TimedOut = 0;
    } else if (wait.ElapsedMs > WaitLimitMs) {
        DestroyWindow(dialog);
        wait.TimedOut = 1;
    } else {
        SendDlgItemMessageA(dialog, connect_dialog::ProgressBar, PBM_STEPIT, 0, 0);
    }
}

}  // namespace

int WaitForConnection(HINSTANCE instance, RAPIINIT* rapiInit) {
    WaitState wait;
    wait.RapiInit = rapiInit;
    if (Connected(rapiInit)) return 1;

    HWND dialog =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(connect_dialog::Resource), GetDesktopWindow(),
                           ConnectDialogProc, reinterpret_cast<LPARAM>(&wait));
    // Without its dialog nothing would ever end the loop below (no timer, no cancel button).
    if (dialog == nullptr) return 0;
    ShowWindow(dialog, SW_SHOW);
    SetTimer(dialog, WaitTimerId, WaitTimerPeriod, nullptr);

    MSG msg;
    // GetMessageA is -1 only when no message can ever come (the manual clock with nothing left);
    // the wait then ends as cancelled rather than spinning.
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    KillTimer(dialog, WaitTimerId);
    CurrentWait = nullptr;
    if (got < 0) return 0;
    return wait.TimedOut != 0 || wait.CancelCode == IDCANCEL ? 0 : 1;
}

INT_PTR CALLBACK ConnectDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            CurrentWait = reinterpret_cast<WaitState*>(lparam);
            SendDlgItemMessageA(dialog, connect_dialog::ProgressBar, PBM_SETSTEP, 1, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDCANCEL) {
                DestroyWindow(dialog);
                CurrentWait->CancelCode = IDCANCEL;
            } else {
                PostQuitMessage(0);
            }
            return TRUE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return TRUE;
        case WM_TIMER:
            OnTimer(dialog);
            return TRUE;
        default:
            return FALSE;
    }
}
