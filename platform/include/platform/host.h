// A reusable input-panel host (not a platform call): the device program and the tests use it to
// load a panel module and drive its input method as the handheld's host does.
//
//     platform::InputPanelHost host;
//     HRESULT hr = host.OpenRegistered(panelClsid, hostWindow);   // or Open(path, clsid, ...)
//     ...                       // the panel sends keys and characters to the focused window
//     host.Close();             // also done by the destructor
//
// Open loads the module (LoadLibraryW), calls its DllGetClassObject for IID_IClassFactory,
// CreateInstance for IID_IInputMethod (the factory is released), then Select(hostWindow),
// GetInfo, ReceiveSipInfo and RegisterCallback, in that order. The host docks the panel at the
// bottom of the screen with the size GetInfo asked for: it moves hostWindow (which it does not
// own) to that rectangle and reports it through ReceiveSipInfo. A failure at any step undoes the
// steps before it and returns the failing HRESULT (E_FAIL for a module that cannot be loaded or
// has no DllGetClassObject; OpenRegistered: CLASS_E_CLASSNOTAVAILABLE for a class without its
// InProcServer32 entry).
//
// The host's IIMCallback posts to the window that has the keyboard focus at the time of the call
// (nothing when no window has it):
//   - SendVirtualKey(vk, flags): WM_KEYDOWN (repeat count 1), or WM_KEYUP (previous-state and
//     transition bits set) when flags has KEYEVENTF_KEYUP; the key down of VK_BACK, VK_TAB,
//     VK_RETURN, VK_ESCAPE and VK_SPACE is followed by the WM_CHAR it types (8, 9, 13, 27, 32),
//     since the windows area translates no keys;
//   - SendCharEvents: per character, by its key state: with KeyShiftNoCharacterFlag only the key
//     event of vk (WM_KEYUP when KeyStateDownFlag is clear, else WM_KEYDOWN); otherwise WM_CHAR
//     with the character (8, backspace, then deletes the character before the caret in the
//     window that handles it);
//   - SendString: one WM_CHAR per character;
//   - SetImInfo: takes the new size and docks the panel again.
// Each returns S_FALSE, posting nothing, when no window has the focus. Posting, not sending,
// keeps the order of keys and characters as the window's message loop sees typed input.
#pragma once

#include "platform/input_method.h"
#include "platform/wintypes.h"

namespace platform {

class PLATFORM_API InputPanelHost {
  public:
    InputPanelHost();
    ~InputPanelHost();
    InputPanelHost(const InputPanelHost&) = delete;
    InputPanelHost& operator=(const InputPanelHost&) = delete;

    // modulePath is a handheld path.
    HRESULT Open(LPCWSTR modulePath, REFCLSID clsid, HWND hostWindow);
    // The module named by the default value of HKEY_CLASSES_ROOT\CLSID\{clsid}\InProcServer32.
    HRESULT OpenRegistered(REFCLSID clsid, HWND hostWindow);
    // Deselect and Release; the module is freed when its DllCanUnloadNow allows it (else it stays
    // loaded until the device is reset).
    void Close();

    // Null while closed. The host keeps its reference; callers that keep the pointer AddRef it.
    IInputMethod* InputMethod() const { return inputMethod_; }
    // The host's callback (the one RegisterCallback received); valid until Close.
    IIMCallback* Callback();
    HMODULE Module() const { return module_; }
    // Where the panel is docked, in screen coordinates (as last given to ReceiveSipInfo).
    const SIPINFO& SipInfo() const { return sipInfo_; }
    const IMINFO& ImInfo() const { return imInfo_; }

  private:
    class HostCallback;
    friend class HostCallback;
    void Dock();
    void Unload();

    HMODULE module_ = nullptr;
    IInputMethod* inputMethod_ = nullptr;
    HWND hostWindow_ = nullptr;
    HostCallback* callback_ = nullptr;
    IMINFO imInfo_{};
    SIPINFO sipInfo_{};
};

}  // namespace platform
