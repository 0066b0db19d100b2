// Wine puts a window's drawing on screen when its thread goes idle, and also
// at the end of each paint once the thread was last idle 50 ms or more ago:
// after a timer's wait, that is once for every control painted, each time
// rescanning a colour-keyed window for its shape. Called when a timer fires,
// before controls are invalidated, this looks at the empty queue, which counts
// as idle (it flushes nothing new), so the paints that follow reach the screen
// together when the thread waits again. On Windows it only looks at the
// queue. It may run messages sent to this thread.
#pragma once

namespace framework {

void MarkThreadIdleBeforeRepaint();

}  // namespace framework
