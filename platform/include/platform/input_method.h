// The input-panel host contract: the input method a panel module serves (IInputMethod), the
// callback the host gives it (IIMCallback), and the records they exchange.
//
// Call order of a host (see <platform/host.h>): DllGetClassObject, IClassFactory::CreateInstance
// for IID_IInputMethod, Select(host window), GetInfo, ReceiveSipInfo, RegisterCallback; later
// Deselect, then Release. The callback pointer stays valid while the input method is selected;
// the input method keeps it without a reference of its own.
#pragma once

#include "platform/com.h"
#include "platform/wintypes.h"

inline constexpr IID IID_IInputMethod = {
    0x42429666, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};
// The host's callback interface; its id is ours (the next one after the input method's).
inline constexpr IID IID_IIMCallback = {
    0x42429667, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};

// Panel state flags (IMINFO::fdwFlags, SIPINFO::fdwFlags).
#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u

// IIMCallback::SendVirtualKey flags.
#define KEYEVENTF_KEYUP 0x0002u
#define KEYEVENTF_SILENT 0x0004u

// Key state flags of IIMCallback::SendCharEvents.
#define KeyStatePrevDownFlag 0x00000040u
#define KeyStateDownFlag 0x00000080u
#define KeyShiftNoCharacterFlag 0x00010000u
#define KeyShiftAnyShiftFlag 0x20000000u
typedef UINT KEY_STATE_FLAGS;

// What an input method asks of the host (GetInfo).
struct IMINFO {
    DWORD cbSize;
    HIMAGELIST hImageNarrow;  // image list for the narrow button, and the image's index in it
    HIMAGELIST hImageWide;
    int iNarrow;
    int iWide;
    DWORD fdwFlags;  // SIPF_*
    RECT rcSipRect;  // the panel's wanted rectangle; the host uses its size
};
typedef IMINFO* LPIMINFO;

// Where the host has placed the panel (ReceiveSipInfo), in screen coordinates.
struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // the part of the screen the panel leaves free
    RECT rcSipRect;         // the panel's rectangle
    DWORD dwImDataSize;
    void* pvImData;
};
typedef SIPINFO* LPSIPINFO;

// The host's side: turns the input method's output into input for the focused window.
struct IIMCallback : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO* info) = 0;
    // A key event of virtual key vk; flags KEYEVENTF_KEYUP for a release, KEYEVENTF_SILENT.
    virtual HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE vk, DWORD flags) = 0;
    // count characters, each with its key state (shiftStates[i], KEY_STATE_FLAGS) and its
    // UTF-16 code unit (characters[i]); keyFlags are the key's flags for the whole call.
    virtual HRESULT STDMETHODCALLTYPE SendCharEvents(UINT vk, KEY_STATE_FLAGS keyFlags, UINT count,
                                                     const KEY_STATE_FLAGS* shiftStates,
                                                     const UINT* characters) = 0;
    // length characters of text as typed input.
    virtual HRESULT STDMETHODCALLTYPE SendString(LPCWSTR text, DWORD length) = 0;

  protected:
    ~IIMCallback() = default;
};

// The panel's side, served by the module.
struct IInputMethod : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Select(HWND hostWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE Deselect() = 0;
    virtual HRESULT STDMETHODCALLTYPE Showing() = 0;
    virtual HRESULT STDMETHODCALLTYPE Hiding() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInfo(IMINFO* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReceiveSipInfo(SIPINFO* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE RegisterCallback(IIMCallback* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImData(DWORD size, void* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetImData(DWORD size, void* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE UserOptionsDlg(HWND owner) = 0;

  protected:
    ~IInputMethod() = default;
};
