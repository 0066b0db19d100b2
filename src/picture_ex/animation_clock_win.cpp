#include "picture_ex/animation_clock_win.h"

#include <algorithm>
#include <utility>

#include "framework/fatal_exception_win.h"
#include "framework/message_pump_win.h"

namespace picture_ex {

namespace {

std::uint64_t NowMs() { return ::GetTickCount64(); }

}  // namespace

AnimationClock& AnimationClock::OfThisThread() {
  static thread_local AnimationClock clock;
  return clock;
}

AnimationClock::~AnimationClock() {
  if (timer_ != 0) ::KillTimer(nullptr, timer_);
}

AnimationClock::Id AnimationClock::Start(Listener& listener, std::vector<std::uint32_t> delays_ms) {
  const Id id = schedule_.Add(std::move(delays_ms), NowMs());
  if (id == 0) return 0;
  listeners_[id] = &listener;
  if (!Arm()) {
    Stop(id);
    return 0;
  }
  return id;
}

void AnimationClock::Stop(Id id) {
  schedule_.Remove(id);
  listeners_.erase(id);
  Arm();
}

void CALLBACK AnimationClock::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  // A callback of the thread's own timer: it is this thread's clock. The
  // system runs timer callbacks inside a handler that may swallow an access
  // violation: it reaches the crash reporter from this frame first.
  framework::CallHandingFatalExceptions([] { OfThisThread().Tick(); });
}

void AnimationClock::Tick() {
  next_fire_ms_ = NowMs() + armed_ms_;
  // It may run messages sent to this thread, so before the schedule is
  // walked.
  framework::MarkThreadIdleBeforeRepaint();
  for (Id id : schedule_.Advance(NowMs())) {
    // A listener may stop another animation (or its own) while it runs.
    const auto listener = listeners_.find(id);
    if (listener == listeners_.end()) continue;
    listener->second->OnAnimationFrame(schedule_.Frame(id));
  }
  Arm();
}

bool AnimationClock::Arm() {
  const auto wait = schedule_.WaitMs(NowMs());
  if (!wait) {
    if (timer_ != 0) ::KillTimer(nullptr, timer_);
    timer_ = 0;
    armed_ms_ = 0;
    next_fire_ms_ = 0;
    return true;
  }
  const std::uint64_t now = NowMs();
  const UINT period = static_cast<UINT>(std::clamp<std::uint64_t>(*wait, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  // The periodic timer keeps going while it fires when the next frame is due
  // (both bars at 80 ms: set once).
  const std::uint64_t wanted = now + period;
  const std::uint64_t drift = next_fire_ms_ > wanted ? next_fire_ms_ - wanted : wanted - next_fire_ms_;
  if (timer_ != 0 && period == armed_ms_ && drift <= AnimationSchedule::kCoalesceMs / 3) return true;
  // For a thread's timer (no window) the id names the timer to replace.
  const UINT_PTR timer = ::SetTimer(nullptr, timer_, period, &AnimationClock::OnTimer);
  if (timer == 0) return false;
  if (timer_ != 0 && timer != timer_) ::KillTimer(nullptr, timer_);
  timer_ = timer;
  armed_ms_ = period;
  next_fire_ms_ = wanted;
  return true;
}

}  // namespace picture_ex
