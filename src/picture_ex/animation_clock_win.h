// The one clock that plays every animated picture of a thread: a timer of the
// thread itself (no window, no thread of its own), re-armed for the next frame
// due. Frames of all its pictures that come due together change in one tick,
// so the window they lie in is repainted once for all of them
// (picture_ex/animation_schedule.h). The launcher has one user-interface thread, so
// one clock plays both progress bars.
//
// Every call is made on the thread whose clock it is; listeners are called
// there too, from the thread's message dispatch.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <vector>

#include "picture_ex/animation_schedule.h"

namespace picture_ex {

class AnimationClock {
 public:
  using Id = AnimationSchedule::Id;

  class Listener {
   public:
    // The animation now shows `frame`.
    virtual void OnAnimationFrame(int frame) = 0;

   protected:
    ~Listener() = default;
  };

  static AnimationClock& OfThisThread();

  AnimationClock() = default;
  ~AnimationClock();
  AnimationClock(const AnimationClock&) = delete;
  AnimationClock& operator=(const AnimationClock&) = delete;

  // Plays frames of these delays from frame 0, now; 0 when there is nothing
  // to play (fewer than two frames) or no timer could be had.
  Id Start(Listener& listener, std::vector<std::uint32_t> delays_ms);
  // After it returns the listener is not called for this id again.
  void Stop(Id id);
  bool IsRunning(Id id) const { return schedule_.Contains(id); }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Tick();
  bool Arm();

  AnimationSchedule schedule_;
  std::map<Id, Listener*> listeners_;
  UINT_PTR timer_ = 0;
  UINT armed_ms_ = 0;
  std::uint64_t next_fire_ms_ = 0;  // when the armed timer fires next
};

}  // namespace picture_ex
