// The frame times of every animation that one clock plays. Each animation
// keeps its own frame delays; frames of different animations that come due
// within kCoalesceMs of each other change on the same tick, so one repaint
// shows them all. Pure arithmetic over milliseconds; the clock that calls it
// is picture_ex/animation_clock_win.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace picture_ex {

class AnimationSchedule {
 public:
  using Id = std::uint32_t;
  // About one timer granule: a frame due this little after the tick changes
  // on that tick, a little early, rather than on a tick of its own.
  static constexpr std::uint64_t kCoalesceMs = 15;

  // Starts an animation at frame 0 at `now_ms`; frame i shows for
  // delays_ms[i] (a delay of 0 counts as 1), then the loop starts over. When
  // another animation changes frame within half the first delay of when this
  // one's first change is due, that change moves onto it, so the two change
  // together from then on (the first frame alone shows a little longer or
  // shorter). An animation of fewer than two frames has nothing to play: 0,
  // nothing added.
  Id Add(std::vector<std::uint32_t> delays_ms, std::uint64_t now_ms);
  // Unknown ids are ignored.
  void Remove(Id id);
  bool Contains(Id id) const;
  bool Empty() const { return entries_.empty(); }
  // The frame the animation shows; -1 for an unknown id.
  int Frame(Id id) const;

  // Moves every animation whose next frame is due by now_ms + kCoalesceMs on
  // by the frames that came due (after a long stall, whole loops are
  // skipped); the ids whose frame changed, in the order they were added.
  std::vector<Id> Advance(std::uint64_t now_ms);
  // From now_ms to the earliest frame due, 0 when one is overdue; none
  // without animations.
  std::optional<std::uint64_t> WaitMs(std::uint64_t now_ms) const;

 private:
  struct Entry {
    Id id = 0;
    std::vector<std::uint32_t> delays_ms;
    std::uint64_t loop_ms = 0;
    int frame = 0;
    std::uint64_t due_ms = 0;  // when the frame after `frame` is due
  };

  // The change of another animation nearest `due_ms`, if one is within
  // `reach_ms` of it; else `due_ms`.
  std::uint64_t AlignedDue(std::uint64_t due_ms, std::uint64_t reach_ms) const;

  std::vector<Entry> entries_;
  Id next_id_ = 1;
};

}  // namespace picture_ex
