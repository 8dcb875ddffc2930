#include <new>

#include "com/server.h"

LONG ObjectCount = 0;

namespace {

class InputMethodFactory final : public IClassFactory {
  public:
    explicit InputMethodFactory(REFCLSID clsid) : clsid_(clsid) { ++ObjectCount; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++count_); }

    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = --count_;
        if (left == 0) {
            --ObjectCount;
            delete this;
        }
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (out) *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (!IsEqualCLSID(clsid_, CLSID_VelopisInputMethod)) return E_FAIL;
        IInputMethod* object = NewInputMethodObject();
        if (!object) return E_OUTOFMEMORY;
        // The object starts with no reference: a failed QueryInterface destroys it again.
        object->AddRef();
        const HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        ObjectCount += lock ? 1 : -1;
        return S_OK;
    }

  private:
    ~InputMethodFactory() = default;

    LONG count_ = 1;
    CLSID clsid_;
};

}  // namespace

IClassFactory* NewInputMethodFactory(REFCLSID clsid) {
    return new (std::nothrow) InputMethodFactory(clsid);
}
