// A panel module for the host's tests: it logs every call the host makes through the debug
// output, asks for a docked 240 by 80 panel, and its export TestPanelType sends what a panel
// sends when a second stroke replaces a character: a backspace, then the new character.
#include <platform/com.h>
#include <platform/input_method.h>
#include <platform/module.h>
#include <platform/process.h>

#include <string>

namespace {

int objects = 0;  // factories and input methods alive
IIMCallback* callback = nullptr;

void Log(const std::u16string& text) {
    OutputDebugStringW(text.c_str());
}

std::u16string Number(long v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

// QueryInterface for IUnknown and the one interface, and a count of references from `first`
// that deletes the object at 0; each object alive counts in `objects`.
template <class Derived, class Interface, const IID& InterfaceId>
class Counted : public Interface {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, InterfaceId)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override {
        if (--count_ > 0) return count_;
        --objects;
        delete static_cast<Derived*>(this);
        return 0;
    }

  protected:
    explicit Counted(ULONG first) : count_(first) { ++objects; }
    ~Counted() = default;

  private:
    ULONG count_;
};

class InputMethod final : public Counted<InputMethod, IInputMethod, IID_IInputMethod> {
  public:
    InputMethod() : Counted(0) {}
    ~InputMethod() { Log(u"Release"); }
    HRESULT STDMETHODCALLTYPE Select(HWND hostWindow) override {
        Log(hostWindow != nullptr ? u"Select" : u"Select without window");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Deselect() override {
        Log(u"Deselect");
        callback = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Showing() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Hiding() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetInfo(IMINFO* info) override {
        Log(u"GetInfo");
        info->fdwFlags = SIPF_DOCKED;
        info->rcSipRect = {0, 0, 240, 80};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReceiveSipInfo(SIPINFO* info) override {
        const RECT& r = info->rcSipRect;
        Log(u"ReceiveSipInfo " + Number(r.left) + u"," + Number(r.top) + u"," + Number(r.right) +
            u"," + Number(r.bottom));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RegisterCallback(IIMCallback* cb) override {
        Log(u"RegisterCallback");
        callback = cb;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetImData(DWORD, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetImData(DWORD, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UserOptionsDlg(HWND) override { return S_OK; }
};

class Factory final : public Counted<Factory, IClassFactory, IID_IClassFactory> {
  public:
    Factory() : Counted(1) {}  // the reference DllGetClassObject releases
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        Log(u"CreateInstance");
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return (new InputMethod)->QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace

MODULE_EXPORT HRESULT DllGetClassObject(REFCLSID, REFIID iid, LPVOID* out) {
    Log(u"DllGetClassObject");
    Factory* factory = new Factory;
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

MODULE_EXPORT HRESULT DllCanUnloadNow() {
    Log(u"DllCanUnloadNow");
    return objects == 0 ? S_OK : S_FALSE;
}

MODULE_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) Log(u"detach");
    return TRUE;
}

MODULE_EXPORT void TestPanelType(UINT first, UINT second) {
    if (callback == nullptr) return;
    const KEY_STATE_FLAGS none = 0;
    callback->SendCharEvents(first, 0, 1, &none, &first);
    const UINT backspace = 8;
    callback->SendCharEvents(backspace, 0, 1, &none, &backspace);
    callback->SendCharEvents(second, 0, 1, &none, &second);
}
