/*
 * Peeks at the calling thread's message queue, leaving posted messages in place.
 */
#include "framework/idle_mark_win.h"

#include <windows.h>

namespace framework {

void MarkThreadIdleBeforeRepaint() {
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace framework
