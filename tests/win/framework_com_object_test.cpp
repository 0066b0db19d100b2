// The reference count of the framework's own COM objects: one count for every
// interface the object implements, deletion at the last Release, and a count
// that stays right when several threads hold the object; an object that its
// scope owns counts the same and is never deleted by a Release.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <oleidl.h>

#include <thread>
#include <vector>

#include "framework/com_object_win.h"

namespace {

// An object of two interfaces that says when it is destroyed, made with new
// or owned by its scope.
template <framework::ComLifetime Lifetime>
class TwoInterfacesOf final : public framework::CountedComObject<Lifetime, IPersist, IOleWindow> {
 public:
  explicit TwoInterfacesOf(int* destroyed) : m_destroyed(destroyed) {}
  ~TwoInterfacesOf() override { ++*m_destroyed; }

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist)) {
      *result = static_cast<IPersist*>(this);
    } else if (IsEqualIID(iid, IID_IOleWindow)) {
      *result = static_cast<IOleWindow*>(this);
    } else {
      *result = nullptr;
      return E_NOINTERFACE;
    }
    this->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetClassID(CLSID* classId) override {
    *classId = CLSID_NULL;
    return S_OK;
  }
  STDMETHODIMP GetWindow(HWND* window) override {
    *window = nullptr;
    return E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  int* m_destroyed;
};
using TwoInterfaces = TwoInterfacesOf<framework::ComLifetime::kDeleteAtLastRelease>;
using ScopedTwoInterfaces = TwoInterfacesOf<framework::ComLifetime::kScope>;

TEST(FrameworkComObject, EveryInterfaceCountsOnTheOneObject) {
  int destroyed = 0;
  auto* object = new TwoInterfaces(&destroyed);
  IPersist* persist = object;
  IOleWindow* window = nullptr;
  ASSERT_EQ(S_OK, persist->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)));
  EXPECT_EQ(3u, window->AddRef());
  EXPECT_EQ(2u, persist->Release());
  EXPECT_EQ(1u, window->Release());
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(0u, window->Release());  // the creator's reference, through the other interface
  EXPECT_EQ(1, destroyed);
}

TEST(FrameworkComObject, ThreadsAddingAndReleasingLeaveTheCountRight) {
  int destroyed = 0;
  auto* object = new TwoInterfaces(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([object, t] {
      IUnknown* through = t % 2 ? static_cast<IUnknown*>(static_cast<IPersist*>(object))
                                : static_cast<IUnknown*>(static_cast<IOleWindow*>(object));
      for (int i = 0; i < 100000; ++i) {
        through->AddRef();
        through->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(0u, object->Release());
  EXPECT_EQ(1, destroyed);
}

TEST(FrameworkComObject, AScopedObjectCountsButOnlyItsScopeEndsIt) {
  int destroyed = 0;
  {
    ScopedTwoInterfaces object(&destroyed);
    IOleWindow* window = nullptr;
    ASSERT_EQ(S_OK, object.QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)));
    EXPECT_EQ(2u, object.References());
    EXPECT_EQ(1u, window->Release());
    EXPECT_EQ(0u, static_cast<IPersist*>(&object)->Release()) << "even the owner's reference";
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1u, object.AddRef());
  }
  EXPECT_EQ(1, destroyed);
}

}  // namespace
