// The shell's dialog helpers: the title-bar OK button and the input panel requests.
#include <platform/control/inspection.h>
#include <platform/control/sip.h>
#include <platform/shell.h>
#include <platform/window.h>

#include "../system/reset_hooks.h"
#include "dialog_manager.h"

namespace {

struct SipRecord {
    platform::control::SipHandler handler;
    std::vector<platform::control::SipRequest> requests;
};

SipRecord& Sip() {
    static SipRecord record;
    return record;
}

void ResetSip() {
    Sip() = SipRecord{};
}
const bool reset_registered = (platform::RegisterResetHook(&ResetSip, 0), true);

}  // namespace

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !(info->dwMask & SHIDIM_FLAGS)) return FALSE;
    platform::dialogs::DialogState* state = platform::dialogs::FindDialog(info->hDlg);
    if (!state) return FALSE;
    state->done_button = (info->dwFlags & SHIDIF_DONEBUTTON) != 0;
    if (IsWindowVisible(info->hDlg)) SendMessageW(info->hDlg, WM_NCPAINT, 1, 0);
    return TRUE;
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
    platform::control::SipRequest request{window, state};
    Sip().requests.push_back(request);
    if (Sip().handler) Sip().handler(request);
    return TRUE;
}

namespace platform::control {

void SetSipHandler(SipHandler handler) {
    Sip().handler = std::move(handler);
}

const std::vector<SipRequest>& SipRequests() {
    return Sip().requests;
}

void ClearSipRequests() {
    Sip().requests.clear();
}

}  // namespace platform::control
