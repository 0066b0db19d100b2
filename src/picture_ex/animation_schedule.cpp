/*
 * Steps looping animations along a millisecond clock that the caller supplies as now_ms. Add
 * stores the absolute time of an entry's next change, and Advance moves that time on by the frame
 * delays rather than restarting from now_ms, so late ticks do not add up to drift. WaitMs reads
 * the same times to tell the caller how long it can wait before the next Advance.
 */
#include "picture_ex/animation_schedule.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace picture_ex {

AnimationSchedule::Id AnimationSchedule::Add(std::vector<std::uint32_t> delays_ms, std::uint64_t now_ms) {
  if (delays_ms.size() < 2) return 0;
  // Delays of at least 1 keep loop_ms above zero for the division in Advance and make its inner
  // loop end.
  for (std::uint32_t& delay : delays_ms) delay = std::max<std::uint32_t>(delay, 1);
  Entry entry;
  entry.id = next_id_++;
  if (next_id_ == 0) next_id_ = 1;
  entry.loop_ms = std::accumulate(delays_ms.begin(), delays_ms.end(), std::uint64_t{0});
  // Must read delays_ms before the move below, and runs before the push, so the entry cannot align
  // with itself.
  entry.due_ms = AlignedDue(now_ms + delays_ms[0], delays_ms[0] / 2);
  entry.delays_ms = std::move(delays_ms);
  entries_.push_back(std::move(entry));
  return entries_.back().id;
}

std::uint64_t AnimationSchedule::AlignedDue(std::uint64_t due_ms, std::uint64_t reach_ms) const {
  std::uint64_t best = due_ms;
  // The extra 1 lets a distance equal to reach_ms pass the strict test. With due_ms 1100, reach 50
  // and another animation changing at 1060 and 1160, the distances are 40 and 60, so 1060 wins.
  std::uint64_t best_distance = reach_ms + 1;
  for (const Entry& entry : entries_) {
    // The changes of this animation over one loop from now on.
    std::uint64_t change = entry.due_ms;
    int frame = entry.frame;
    for (std::size_t step = 0; step < entry.delays_ms.size(); ++step) {
      const std::uint64_t distance = change > due_ms ? change - due_ms : due_ms - change;
      if (distance < best_distance) {
        best = change;
        best_distance = distance;
      }
      frame = (frame + 1) % static_cast<int>(entry.delays_ms.size());
      change += entry.delays_ms[static_cast<std::size_t>(frame)];
    }
  }
  return best;
}

void AnimationSchedule::Remove(Id id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                 entries_.end());
}

bool AnimationSchedule::Contains(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

int AnimationSchedule::Frame(Id id) const {
  for (const Entry& entry : entries_) {
    if (entry.id == id) return entry.frame;
  }
  return -1;
}

std::vector<AnimationSchedule::Id> AnimationSchedule::Advance(std::uint64_t now_ms) {
  std::vector<Id> changed;
  const std::uint64_t horizon = now_ms + kCoalesceMs;
  for (Entry& entry : entries_) {
    if (entry.due_ms > horizon) continue;
    // A stall of more than a loop (the thread was busy) skips whole loops:
    // the same frame would come round again.
    if (now_ms > entry.due_ms + entry.loop_ms) {
      // With due_ms 100, loop_ms 300 and now_ms 1000, three loops are added and due_ms becomes
      // 1000.
      entry.due_ms += (now_ms - entry.due_ms) / entry.loop_ms * entry.loop_ms;
    }
    const int before = entry.frame;
    const int count = static_cast<int>(entry.delays_ms.size());
    while (entry.due_ms <= horizon) {
      entry.frame = (entry.frame + 1) % count;
      entry.due_ms += entry.delays_ms[static_cast<std::size_t>(entry.frame)];
    }
    // Short frames can run a full loop within one call and end where they began; that is not
    // reported.
    if (entry.frame != before) changed.push_back(entry.id);
  }
  return changed;
}

std::optional<std::uint64_t> AnimationSchedule::WaitMs(std::uint64_t now_ms) const {
  if (entries_.empty()) return std::nullopt;
  std::uint64_t earliest = entries_.front().due_ms;
  for (const Entry& entry : entries_) earliest = std::min(earliest, entry.due_ms);
  return earliest > now_ms ? earliest - now_ms : 0;
}

}  // namespace picture_ex
