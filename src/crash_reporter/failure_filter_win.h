// The crash reporter's helper thread on Windows, for the tests that fail on
// purpose: BT_InstallSehFilter makes it, and it waits for a failure.
#pragma once

#include <windows.h>

namespace crash_reporter {

// The helper's thread id once it runs and can take work; 0 before, and
// after it failed to finish a job in time.
DWORD ReportHelperThreadId();

// How long a failing thread waits for the helper's dump before it goes on
// without it; 30 s unless a test sets it.
void SetHelperPatienceForTesting(DWORD milliseconds);

}  // namespace crash_reporter
