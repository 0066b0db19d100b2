// Worker threads of the launcher dialog: the login runs on one, so that the
// UI thread never waits on the login service. A worker never touches a
// window; what it has to say it posts. When the dialog goes, it waits for
// its workers a bounded time only: whatever they still wait on (a silent
// service, a name that does not resolve) never keeps the launcher from
// ending.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "base/owners_win.h"

// How long the launcher waits at most, at its end, for its workers to be
// done: an abandoned transfer stops within a tenth of a second, and the
// worker then wipes what it held.
inline constexpr DWORD kWorkerWaitAtEndMs = 1000;

class CWorkerThreads {
 public:
  CWorkerThreads() = default;
  CWorkerThreads(const CWorkerThreads&) = delete;
  CWorkerThreads& operator=(const CWorkerThreads&) = delete;
  // Waits for the workers still running, kWorkerWaitAtEndMs at most.
  ~CWorkerThreads();

  // Runs `job` on a thread of its own, which also destroys it. An exception
  // that escapes the job goes to the terminate routine, and so to the crash
  // reporter, like one on the UI thread; an access violation reaches its
  // unhandled-exception filter, which is the process's. False, with `job`
  // destroyed on the calling thread, when no thread could be made.
  bool Start(std::function<void()> job);

  // Waits until every worker is done, `milliseconds` at most in all; true
  // when they all are.
  bool WaitForAll(DWORD milliseconds);

 private:
  std::vector<UniqueHandle> m_threads;
};
