// The framework's message loop, one message at a time (CWinApp::Run and the
// modal dialog loop run it), and what the loop does around it.
#pragma once

#include <windows.h>

namespace framework {

// Walks from the message's window up through its parents and owners, giving
// each bound object's PreTranslateMessage the message; true when one
// swallowed it.
bool WalkPreTranslateTree(MSG* msg);

// Gets, pre-translates and dispatches one message. False when the loop should
// end: WM_QUIT (re-posted, its exit code in *quitCode) or a GetMessage error.
bool PumpMessage(int* quitCode);

// Wine puts a window's drawing on screen when its thread goes idle, and also
// at the end of each paint once the thread was last idle 50 ms or more ago:
// after a timer's wait, that is once for every control painted, each time
// rescanning a colour-keyed window for its shape. Called when a timer fires,
// before controls are invalidated, this looks at the empty queue, which counts
// as idle (it flushes nothing new), so the paints that follow reach the screen
// together when the thread waits again. On Windows it only looks at the
// queue. It may run messages sent to this thread.
void MarkThreadIdleBeforeRepaint();

}  // namespace framework
