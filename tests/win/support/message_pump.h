// Running the test thread's messages while a window or control does its work.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "framework/framework_win.h"

namespace win_test {

// Gives the loop a limit so that no test waits for ever; each wait is for a
// condition, never a timed assertion.
constexpr auto kWaitLimit = std::chrono::seconds(20);

// Runs every message waiting now, paints included.
inline void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  CWnd::DeleteTempMap();
}

// Runs the thread's messages until `done` holds; false when the limit is
// reached first.
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    PumpPending();
    if (done()) break;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

}  // namespace win_test
