#include <new>

#include "com/server.h"
#include "com/server_object.h"

LONG ObjectCount = 0;

namespace {

class InputMethodFactory final
    : public ServerObject<InputMethodFactory, IClassFactory, IID_IClassFactory> {
  public:
    explicit InputMethodFactory(REFCLSID clsid) : ServerObject(1), clsid_(clsid) {}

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
    friend ServerObject;
    ~InputMethodFactory() = default;

    CLSID clsid_;
};

}  // namespace

IClassFactory* NewInputMethodFactory(REFCLSID clsid) {
    return new (std::nothrow) InputMethodFactory(clsid);
}
