// The reference count of the framework's own COM objects: one count for every
// interface the object implements, deletion at the last Release, and a count
// that stays right when several threads hold the object.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <oleidl.h>

#include <thread>
#include <vector>

#include "framework/com_object_win.h"

namespace {

// An object of two interfaces that says when it is destroyed.
class TwoInterfaces final : public framework::ComObject<IPersist, IOleWindow> {
 public:
  explicit TwoInterfaces(int* destroyed) : m_destroyed(destroyed) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist)) {
      *result = static_cast<IPersist*>(this);
    } else if (IsEqualIID(iid, IID_IOleWindow)) {
      *result = static_cast<IOleWindow*>(this);
    } else {
      *result = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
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
  ~TwoInterfaces() override { ++*m_destroyed; }

  int* m_destroyed;
};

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

}  // namespace
