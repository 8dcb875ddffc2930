// Waiting for the handheld's connection, with the progress dialog 101 while it takes.
#pragma once

#include <platform/rapi.h>
#include <platform/windows.h>

#include <cstdint>

#include "connect_dialog.h"

inline constexpr UINT_PTR WaitTimerId = 0;
inline constexpr UINT WaitTimerPeriod = 100;     // ms
inline constexpr DWORD ConnectionPollMs = 20;    // each look at the connection event
inline constexpr uint32_t WaitLimitMs = 900000;  // 15 minutes of timer ticks

// Shared by WaitForConnection and the dialog procedure; the dialog finds it through a
// process-wide pointer stored when it opens.
struct WaitState {
    int16_t CancelCode = 0;  // 2 when the user cancelled
    uint32_t ElapsedMs = 0;  // counted in timer ticks of 100
    int32_t TimedOut = 0;    // 1 when the wait gave up
    RAPIINIT* RapiInit = nullptr;
};

// 1 when the launch may go on (connected), 0 when the user cancelled or the wait timed out.
// Without a connection after the first poll it shows the dialog and runs its message loop.
int WaitForConnection(HINSTANCE instance, RAPIINIT* rapiInit);

INT_PTR CALLBACK ConnectDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
