// Counting what this process holds, for tests that show a piece of code
// leaves nothing behind: its threads, kernel handles, GDI and USER objects.
// Wine answers 0 from GetProcessHandleCount and GetGuiResources, so each count
// has a second way that works there too.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <set>

#include "base/owners_win.h"
#include "support/process_objects_win.h"

namespace win_test {

// The threads of this process; -1 when they cannot be listed.
inline int ThreadsOfThisProcess() {
  const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return -1;
  int threads = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++threads;
  }
  return threads;
}

// The ids of this process's threads; none when they cannot be listed.
inline std::set<DWORD> ThreadIdsOfThisProcess() {
  std::set<DWORD> ids;
  const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ids.insert(entry.th32ThreadID);
  }
  return ids;
}

// Open kernel handles of this process. Wine's GetProcessHandleCount says 0,
// so the system's handle table is counted there instead.
inline DWORD KernelHandlesOfThisProcess() {
  DWORD count = 0;
  if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count != 0) return count;
  const long listed = test_support::KernelHandlesOf(::GetCurrentProcessId());
  return listed < 0 ? 0 : static_cast<DWORD>(listed);
}

using test_support::GdiObjectsOfThisProcess;

inline BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<DWORD*>(count);
  return TRUE;
}

inline BOOL CALLBACK CountWindowAndDescendants(HWND window, LPARAM count) {
  CountWindow(window, count);
  ::EnumChildWindows(window, CountWindow, count);
  return TRUE;
}

// USER objects of this process: GetGuiResources where it works, else the
// windows of this thread, the only USER objects these tests make.
inline DWORD UserObjectsOfThisProcess() {
  if (DWORD count = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)) return count;
  DWORD count = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindowAndDescendants, reinterpret_cast<LPARAM>(&count));
  return count;
}

struct ProcessResources {
  DWORD kernelHandles = 0;
  DWORD gdiObjects = 0;
  DWORD userObjects = 0;
};

inline ProcessResources CountProcessResources() {
  return {KernelHandlesOfThisProcess(), GdiObjectsOfThisProcess(), UserObjectsOfThisProcess()};
}

}  // namespace win_test
