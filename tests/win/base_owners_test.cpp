// The base library's owners of Win32 resources: one "none" for a handle
// whether its creator failed with null or with INVALID_HANDLE_VALUE, a release
// on every way a value leaves its owner but Detach, the two handles of a
// process released together, a selection undone before its DC goes, and
// memory given back to the process it was taken from.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "base/owners_win.h"

namespace {

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

HANDLE NewEvent() { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }

DWORD RegionState(const void* address) {
  MEMORY_BASIC_INFORMATION region{};
  if (::VirtualQuery(address, &region, sizeof region) != sizeof region) return 0;
  return region.State;
}

TEST(UniqueHandle, NullAndInvalidHandleValueAreTheSameNone) {
  // INVALID_HANDLE_VALUE is also the current process's pseudo-handle: were it
  // kept, a wait on a failed CreateFileW's result would wait on this process.
  const HANDLE missing_file = ::CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_EQ(missing_file, INVALID_HANDLE_VALUE);
  const struct {
    const char* what;
    HANDLE value;
  } cases[] = {{"null", nullptr}, {"INVALID_HANDLE_VALUE", INVALID_HANDLE_VALUE}, {"failed CreateFileW", missing_file}};
  for (const auto& none : cases) {
    SCOPED_TRACE(none.what);
    UniqueHandle owner(none.value);
    EXPECT_FALSE(owner);
    EXPECT_EQ(owner.Get(), nullptr);
    EXPECT_EQ(::WaitForSingleObject(owner.Get(), 0), WAIT_FAILED);

    // The same through Reset, over a handle that is really released.
    UniqueHandle held(NewEvent());
    const HANDLE event = held.Get();
    held.Reset(none.value);
    EXPECT_FALSE(held);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_FALSE(IsOpen(event));
    EXPECT_EQ(held.Detach(), nullptr);
  }
}

TEST(UniqueHandle, ReleasesOnEveryWayOutButDetach) {
  HANDLE event = nullptr;
  {
    const UniqueHandle owner(NewEvent());
    event = owner.Get();
    ASSERT_TRUE(IsOpen(event));
  }
  EXPECT_FALSE(IsOpen(event)) << "destruction";

  UniqueHandle first(NewEvent());
  const HANDLE replaced = first.Get();
  first.Reset(NewEvent());
  EXPECT_FALSE(IsOpen(replaced)) << "Reset";
  ASSERT_TRUE(IsOpen(first.Get()));

  // Receive releases what is held before the API writes the new one.
  const HANDLE received_over = first.Get();
  HANDLE* slot = first.Receive();
  EXPECT_FALSE(IsOpen(received_over)) << "Receive";
  EXPECT_EQ(*slot, nullptr);
  *slot = NewEvent();
  EXPECT_TRUE(first);

  // A move hands the handle on once: the target's own goes, the source holds
  // none and releases nothing when it goes.
  UniqueHandle second(NewEvent());
  const HANDLE overwritten = second.Get();
  const HANDLE moved = first.Get();
  second = std::move(first);
  EXPECT_FALSE(IsOpen(overwritten)) << "move assignment";
  EXPECT_FALSE(first);  // a moved-from owner holds none
  EXPECT_EQ(second.Get(), moved);
  {
    UniqueHandle third(std::move(second));
    EXPECT_EQ(third.Get(), moved);
  }
  EXPECT_FALSE(IsOpen(moved)) << "moved-to owner's destruction";

  UniqueHandle detached_owner(NewEvent());
  const HANDLE detached = detached_owner.Detach();
  detached_owner.Reset();
  EXPECT_TRUE(IsOpen(detached)) << "Detach";
  UniqueHandle adopted(detached);
}

TEST(ProcessInformation, ReleasesBothHandlesAndHandsEachOver) {
  ProcessInformation both;
  PROCESS_INFORMATION* info = both.Receive();
  info->hProcess = NewEvent();
  info->hThread = NewEvent();
  info->dwProcessId = 7;
  const HANDLE process = both.Process();
  const HANDLE thread = both.Thread();
  both.Reset();
  EXPECT_FALSE(IsOpen(process));
  EXPECT_FALSE(IsOpen(thread));
  EXPECT_EQ(both.ProcessId(), 0u);

  info = both.Receive();
  info->hProcess = NewEvent();
  info->hThread = NewEvent();
  UniqueHandle taken = both.TakeProcess();
  const HANDLE still_thread = both.Thread();
  both.Reset();
  EXPECT_TRUE(IsOpen(taken.Get()));
  EXPECT_FALSE(IsOpen(still_thread));
  EXPECT_EQ(both.Process(), nullptr);
}

TEST(GdiSelection, PutsTheDisplacedObjectBackWhenItGoes) {
  const UniqueDc dc(::CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  const HGDIOBJ stock = ::GetCurrentObject(dc.Get(), OBJ_BITMAP);
  const UniqueGdiObject<HBITMAP> one(::CreateCompatibleBitmap(dc.Get(), 4, 4));
  const UniqueGdiObject<HBITMAP> two(::CreateCompatibleBitmap(dc.Get(), 4, 4));
  ASSERT_TRUE(one && two);
  {
    const GdiSelection selection(dc.Get(), one.Get());
    ASSERT_TRUE(selection.Selected());
    EXPECT_EQ(selection.Previous(), stock);
    EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BITMAP), one.Get());
  }
  EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BITMAP), stock);

  // Moved, the selection is undone once, when its last holder goes.
  GdiSelection outer;
  {
    GdiSelection inner(dc.Get(), two.Get());
    outer = std::move(inner);
  }
  EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BITMAP), two.Get());
  outer.Reset();
  EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_BITMAP), stock);

  // A selection that could not be made restores nothing.
  const GdiSelection into_nothing(nullptr, one.Get());
  EXPECT_FALSE(into_nothing.Selected());
  const GdiSelection of_nothing(dc.Get(), nullptr);
  EXPECT_FALSE(of_nothing.Selected());
}

TEST(RemoteMemory, IsGivenBackToTheProcessItCameFrom) {
  void* address = nullptr;
  {
    const RemoteMemory memory(::GetCurrentProcess(), 4096);
    ASSERT_TRUE(memory);
    address = memory.Get();
    EXPECT_EQ(RegionState(address), static_cast<DWORD>(MEM_COMMIT));
  }
  EXPECT_EQ(RegionState(address), static_cast<DWORD>(MEM_FREE));
}

TEST(UniqueMappedView, UnmapsTheView) {
  const UniqueHandle mapping(
      ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
  ASSERT_TRUE(mapping);
  void* address = nullptr;
  {
    const UniqueMappedView<int*> view(static_cast<int*>(::MapViewOfFile(mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0)));
    ASSERT_TRUE(view);
    *view.Get() = 42;
    address = view.Get();
    EXPECT_EQ(RegionState(address), static_cast<DWORD>(MEM_COMMIT));
  }
  EXPECT_EQ(RegionState(address), static_cast<DWORD>(MEM_FREE));
}

}  // namespace
