// The input-panel host. Key input is posted, like input from a keyboard, to the window that has
// the focus when the panel sends it; the windows area does no key translation, so the host also
// posts the character that a key down of backspace, tab, Enter, Escape or space types.
#include <platform/control/inspection.h>
#include "platform/host.h"

#include <string>
#include <vector>

#include "../windows/window_calls.h"
#include "platform/com.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "system_calls.h"

namespace platform {
namespace {

// lParam of a key message: repeat count 1; a release also has the previous-state and
// transition bits.
constexpr LPARAM kKeyDownBits = 1;
constexpr LPARAM kKeyUpBits = static_cast<LPARAM>(0xC0000001u);

void PostKey(HWND window, UINT vk, bool up) {
    PostMessageW(window, up ? WM_KEYUP : WM_KEYDOWN, vk, up ? kKeyUpBits : kKeyDownBits);
}

void PostChar(HWND window, UINT character) {
    PostMessageW(window, WM_CHAR, character, 1);
}

// The character a key down types, or 0 for keys that type none.
UINT TypedCharacter(BYTE vk) {
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        case VK_SPACE:
            return 32;
        default:
            return 0;
    }
}

}  // namespace

class InputPanelHost::HostCallback final : public IIMCallback {
  public:
    explicit HostCallback(InputPanelHost& host) : host_(host) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IIMCallback)) {
            *out = static_cast<IIMCallback*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The host owns the callback for as long as an input method is open; the count is kept
    // for the protocol's sake only.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return references_ > 1 ? --references_ : 1; }

    HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO* info) override {
        if (info == nullptr) return E_INVALIDARG;
        host_.imInfo_ = *info;
        host_.Dock();
        if (host_.inputMethod_ != nullptr) host_.inputMethod_->ReceiveSipInfo(&host_.sipInfo_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE vk, DWORD flags) override {
        const HWND focus = GetFocus();
        if (focus == nullptr) return S_FALSE;
        const bool up = (flags & KEYEVENTF_KEYUP) != 0;
        PostKey(focus, vk, up);
        if (!up && TypedCharacter(vk) != 0) PostChar(focus, TypedCharacter(vk));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SendCharEvents(UINT vk, KEY_STATE_FLAGS keyFlags, UINT count,
                                             const KEY_STATE_FLAGS* shiftStates,
                                             const UINT* characters) override {
        if (count > 0 && characters == nullptr) return E_INVALIDARG;
        const HWND focus = GetFocus();
        if (focus == nullptr) return S_FALSE;
        for (UINT i = 0; i < count; ++i) {
            const KEY_STATE_FLAGS state = shiftStates != nullptr ? shiftStates[i] : keyFlags;
            if ((state & KeyShiftNoCharacterFlag) != 0) {
                PostKey(focus, vk, (state & KeyStateDownFlag) == 0);
            } else {
                PostChar(focus, characters[i]);
            }
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SendString(LPCWSTR text, DWORD length) override {
        if (length > 0 && text == nullptr) return E_INVALIDARG;
        const HWND focus = GetFocus();
        if (focus == nullptr) return S_FALSE;
        for (DWORD i = 0; i < length; ++i) PostChar(focus, text[i]);
        return S_OK;
    }

  private:
    InputPanelHost& host_;
    ULONG references_ = 1;
};

InputPanelHost::InputPanelHost() = default;

InputPanelHost::~InputPanelHost() {
    Close();
}

IIMCallback* InputPanelHost::Callback() {
    if (callback_ == nullptr) callback_ = new HostCallback(*this);
    return callback_;
}

HRESULT InputPanelHost::Open(LPCWSTR modulePath, REFCLSID clsid, HWND hostWindow) {
    Close();
    module_ = LoadLibraryW(modulePath);
    if (module_ == nullptr) return E_FAIL;
    const auto getClassObject =
        reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module_, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        Unload();
        return E_FAIL;
    }
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr) || factory == nullptr) {
        Unload();
        return FAILED(hr) ? hr : E_FAIL;
    }
    hr =
        factory->CreateInstance(nullptr, IID_IInputMethod, reinterpret_cast<void**>(&inputMethod_));
    factory->Release();
    if (FAILED(hr) || inputMethod_ == nullptr) {
        inputMethod_ = nullptr;
        Unload();
        return FAILED(hr) ? hr : E_FAIL;
    }
    hostWindow_ = hostWindow;
    hr = inputMethod_->Select(hostWindow);
    if (FAILED(hr)) {
        Unload();
        return hr;
    }
    imInfo_ = IMINFO{};
    imInfo_.cbSize = sizeof(IMINFO);
    hr = inputMethod_->GetInfo(&imInfo_);
    if (SUCCEEDED(hr)) {
        Dock();
        hr = inputMethod_->ReceiveSipInfo(&sipInfo_);
    }
    if (SUCCEEDED(hr)) hr = inputMethod_->RegisterCallback(Callback());
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    return S_OK;
}

HRESULT InputPanelHost::OpenRegistered(REFCLSID clsid, HWND hostWindow) {
    WCHAR text[39];
    GuidToString(clsid, text);
    const std::u16string path = u"CLSID\\" + std::u16string(text) + u"\\InProcServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    DWORD type = 0, size = 0;
    std::vector<BYTE> data;
    LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && type == REG_SZ) {
        data.resize(size + sizeof(WCHAR), 0);  // room for a terminator the value may lack
        result = RegQueryValueExW(key, nullptr, nullptr, &type, data.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ || data.empty()) return CLASS_E_CLASSNOTAVAILABLE;
    std::u16string module(data.size() / 2, u'\0');
    for (size_t i = 0; i < module.size(); ++i) {
        module[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    module.resize(module.find(u'\0'));
    return Open(module.c_str(), clsid, hostWindow);
}

void InputPanelHost::Close() {
    if (inputMethod_ != nullptr) inputMethod_->Deselect();
    Unload();
}

void InputPanelHost::Dock() {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int width = imInfo_.rcSipRect.right - imInfo_.rcSipRect.left;
    int height = imInfo_.rcSipRect.bottom - imInfo_.rcSipRect.top;
    // A panel that asks for no size, or more than the screen, gets the screen's width and a
    // quarter of its height.
    if (width <= 0 || width > screenWidth) width = screenWidth;
    if (height <= 0 || height > screenHeight) height = screenHeight / 4;
    const RECT sip = {0, screenHeight - height, width, screenHeight};
    if (hostWindow_ != nullptr) MoveWindow(hostWindow_, sip.left, sip.top, width, height, TRUE);
    sipInfo_ = SIPINFO{};
    sipInfo_.cbSize = sizeof(SIPINFO);
    sipInfo_.fdwFlags = SIPF_ON | (imInfo_.fdwFlags & SIPF_DOCKED);
    sipInfo_.rcVisibleDesktop = {0, 0, screenWidth, sip.top};
    sipInfo_.rcSipRect = sip;
}

void InputPanelHost::Unload() {
    if (inputMethod_ != nullptr) {
        inputMethod_->Release();
        inputMethod_ = nullptr;
    }
    // The input method kept the callback without a reference, so it goes only after it.
    delete callback_;
    callback_ = nullptr;
    hostWindow_ = nullptr;
    if (module_ != nullptr) {
        const auto canUnload =
            reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module_, "DllCanUnloadNow"));
        // A module that still has objects out stays loaded (until the device is reset).
        if (canUnload == nullptr || canUnload() == S_OK) FreeLibrary(module_);
        module_ = nullptr;
    }
}

}  // namespace platform
