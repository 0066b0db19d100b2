#include "dialog/worker_threads_win.h"

#include <exception>
#include <memory>
#include <new>

namespace {

DWORD WINAPI RunJob(void* parameter) {
  std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(parameter));
  try {
    (*job)();
  } catch (...) {
    // Inside the handler the exception is still the current one, so the
    // report names it. Unwinding to here first has destroyed the job's
    // locals, the password's buffers among them.
    std::terminate();
  }
  return 0;
}

}  // namespace

CWorkerThreads::~CWorkerThreads() { WaitForAll(kWorkerWaitAtEndMs); }

bool CWorkerThreads::Start(std::function<void()> job) {
  // Finished workers are let go of first, so the list holds the running ones.
  WaitForAll(0);
  auto* owned = new (std::nothrow) std::function<void()>(std::move(job));
  if (owned == nullptr) return false;
  UniqueHandle thread(::CreateThread(nullptr, 0, RunJob, owned, 0, nullptr));
  if (!thread) {
    delete owned;
    return false;
  }
  m_threads.push_back(std::move(thread));
  return true;
}

bool CWorkerThreads::WaitForAll(DWORD milliseconds) {
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  for (auto thread = m_threads.begin(); thread != m_threads.end();) {
    const ULONGLONG now = ::GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    if (::WaitForSingleObject(thread->Get(), left) != WAIT_OBJECT_0) {
      ++thread;
      continue;
    }
    thread = m_threads.erase(thread);
  }
  return m_threads.empty();
}
