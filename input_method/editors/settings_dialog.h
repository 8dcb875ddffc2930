// The settings dialog (resource 103): the recognition delay, and the set to edit or restore.
//
// UserOptionsDlg runs it modally, without an owner and with creation parameter 0, while
// StrokeBuffer exists:
//     AllocateStrokeBuffer();
//     RunModuleDialog(instance, settings_dialog::Resource, SettingsDialogProc, 0);
//     FreeStrokeBuffer();
// Every way of closing it stores the slider's delay; it returns 0.
#pragma once

#include <platform/dialog.h>

#include <cstdint>

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The slider's positions 0 to 100 stand for 100 to 500 ms in steps of 4. A stored delay below
// 100 ms is shown at the left end; one above 500 ms at the right end.
inline constexpr int32_t SliderMax = 100;
int32_t DelayToSliderPosition(DWORD delay);
DWORD SliderPositionToDelay(int32_t position);
