// A class object that makes objects of type T, for a test to register for its
// own process (CoRegisterClassObject), where a registered class comes before
// the system's. It lives in the test's scope, which outlives every use. T
// starts with one reference of its own, which CreateInstance hands to the
// caller through QueryInterface.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "framework/com_object_win.h"

namespace win_test {

template <typename T>
class TestClassFactory final : public framework::ScopedComObject<IClassFactory> {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *result = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    T* object = new T();
    const HRESULT hr = object->QueryInterface(iid, result);
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

}  // namespace win_test
