// The handheld shell's dialog helpers.
//
// SHInitDialog with SHIDIF_DONEBUTTON gives a dialog's title bar an "OK" button; tapping it sends
// the dialog WM_COMMAND with IDOK (1). Other flags are accepted and change nothing: dialogs keep
// their template size.
// SHSipPreference asks the device to show (SIP_UP) or hide (SIP_DOWN, SIP_FORCEDOWN) the input
// panel; the request goes to the device's handler (platform/control/sip.h) and is recorded.
#pragma once

#include <platform/wintypes.h>

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x1
#define SHIDIF_DONEBUTTON 0x1
#define SHIDIF_SIZEDLG 0x2
#define SHIDIF_SIZEDLGFULLSCREEN 0x4
#define SHIDIF_SIPDOWN 0x8

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };

// FALSE when the mask lacks SHIDIM_FLAGS or hDlg is no dialog.
PLATFORM_API BOOL SHInitDialog(PSHINITDLGINFO info);
PLATFORM_API BOOL SHSipPreference(HWND window, SIPSTATE state);
