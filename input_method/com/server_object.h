// What the two COM classes share: QueryInterface for IUnknown and their one interface, and
// reference counting from a first count (the factory 1, the input-method object 0) that deletes
// the object when Release brings it to 0. Each object alive counts in ObjectCount (server.h).
#pragma once

#include "com/server.h"

template <class Derived, class Interface, const IID& InterfaceId>
class ServerObject : public Interface {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, InterfaceId)) return E_NOINTERFACE;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++count_); }

    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = --count_;
        if (left == 0) {
            --ObjectCount;
            delete static_cast<Derived*>(this);
        }
        return ULONG(left);
    }

  protected:
    explicit ServerObject(LONG first) : count_(first) { ++ObjectCount; }
    ~ServerObject() = default;

  private:
    LONG count_;
};
