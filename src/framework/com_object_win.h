// The reference count of a COM object of our own. The count is atomic, as COM
// allows AddRef and Release from any thread that holds the pointer.
//
// ComObject: made with new, it starts with one reference, its creator's, and
// deletes itself when the last one is released. Its destructor may be private.
//
//   class Sink final : public framework::ComObject<IDispatch> { ... };
//   class Site final : public framework::ComObject<IOleClientSite, IOleInPlaceSite> { ... };
//
// ScopedComObject: a local or a member, whose scope ends its life whatever
// its references say. It counts them all the same, from one for its owner,
// so the owner can see that every reference handed out came back, and it
// never deletes itself.
//
// The object implements QueryInterface and the interfaces' methods; AddRef
// and Release here serve every interface it derives from, so each of its
// interface pointers counts on the one object.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace framework {

enum class ComLifetime {
  kDeleteAtLastRelease,  // made with new
  kScope,                // a local or a member
};

template <ComLifetime Lifetime, typename... Interfaces>
class CountedComObject : public Interfaces... {
 public:
  CountedComObject(const CountedComObject&) = delete;
  CountedComObject& operator=(const CountedComObject&) = delete;

  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_references)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = ::InterlockedDecrement(&m_references);
    if constexpr (Lifetime == ComLifetime::kDeleteAtLastRelease) {
      if (left == 0) delete this;
    }
    return static_cast<ULONG>(left);
  }

  // The references held now, the owner's one included.
  ULONG References() const { return static_cast<ULONG>(::InterlockedCompareExchange(&m_references, 0, 0)); }

 protected:
  CountedComObject() = default;
  virtual ~CountedComObject() = default;

 private:
  mutable LONG m_references = 1;
};

template <typename... Interfaces>
using ComObject = CountedComObject<ComLifetime::kDeleteAtLastRelease, Interfaces...>;

template <typename... Interfaces>
using ScopedComObject = CountedComObject<ComLifetime::kScope, Interfaces...>;

}  // namespace framework
