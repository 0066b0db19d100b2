/*
 * Runs one turn of a message loop: the bound windows from the target upwards see the message
 * first, and it is translated and dispatched only if none swallows it.
 */
#include "framework/message_pump_win.h"

#include "framework/exception_boundary_win.h"
#include "framework/wnd_win.h"

namespace framework {

bool WalkPreTranslateTree(MSG* msg) {
  for (HWND window = msg->hwnd; window != nullptr; window = ::GetParent(window)) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object != nullptr) {
      // Stays FALSE if the handler throws before returning, so the walk goes on to the parent.
      BOOL swallowed = FALSE;
      framework::CallStoppingExceptions(
          L"PreTranslateMessage", [&] { swallowed = object->PreTranslateMessage(msg); },
          static_cast<long>(msg->message));
      if (swallowed) return true;
    }
  }
  return false;
}

bool PumpMessage(int* quitCode) {
  MSG msg;
  // Temporary CWnd objects from FromHandle die here once the queue is empty, so no pointer to one
  // may be kept across messages.
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempMap();
  const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
  if (got == -1) return false;
  if (got == 0) {
    if (quitCode != nullptr) *quitCode = static_cast<int>(msg.wParam);
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  if (!WalkPreTranslateTree(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

void MarkThreadIdleBeforeRepaint() {
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace framework
