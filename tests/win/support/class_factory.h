// A class object that makes objects of type T, for a test to register for its
// own process (CoRegisterClassObject), where a registered class comes before
// the system's. It outlives every use in the test, so it keeps no reference
// count. T starts with one reference of its own, which CreateInstance hands
// to the caller through QueryInterface.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace win_test {

template <typename T>
class TestClassFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *result = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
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
