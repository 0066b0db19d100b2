// The reference count of a COM object of our own, made with new: it starts
// with one reference, its creator's, and the object deletes itself when the
// last one is released. The count is atomic, as COM allows AddRef and Release
// from any thread that holds the pointer.
//
//   class Sink final : public framework::ComObject<IDispatch> { ... };
//   class Site final : public framework::ComObject<IOleClientSite, IOleInPlaceSite> { ... };
//
// The object implements QueryInterface and the interfaces' methods; AddRef
// and Release here serve every interface it derives from, so each of its
// interface pointers counts on the one object. Its destructor may be private.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace framework {

template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_references)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = ::InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  LONG m_references = 1;
};

}  // namespace framework
