/*
 * Drives AnimationSchedule with made-up millisecond times, so no test waits on a real clock. Add
 * takes the frame delays and a start time and gives an id; WaitMs then tells how long until the
 * next tick, and Advance moves the frames on and returns the ids that changed. Some tests call
 * these directly, while others let Recorder loop over them and compare the times it noted.
 */
#include "picture_ex/animation_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using picture_ex::AnimationSchedule;
using Ids = std::vector<AnimationSchedule::Id>;

// Ticks the schedule as its clock would, always at the time it asks for, and
// notes when each animation's frame changed.
struct Recorder {
  AnimationSchedule schedule;
  std::uint64_t now = 0;
  std::vector<std::vector<std::uint64_t>> changes;  // per id - 1

  // Stops when nothing plays (WaitMs is empty) or the next tick lies past `end`; a tick exactly at
  // `end` still runs. A wait of 0 would count as a value and leave `now` where it is, so the loop
  // relies on waits above zero.
  void RunUntil(std::uint64_t end) {
    while (auto wait = schedule.WaitMs(now)) {
      if (now + *wait > end) break;
      now += *wait;
      for (AnimationSchedule::Id id : schedule.Advance(now)) {
        if (changes.size() < id) changes.resize(id);
        changes[id - 1].push_back(now);
      }
    }
    // Moves the clock past the last tick, so that an animation added next starts at `end`.
    now = end;
  }
};

// Started at 1000, the frames change at 1080, 1120 and 1240, where the 240 ms loop begins again,
// so 1320 shows frame 1.
TEST(AnimationSchedule, EachFrameShowsForItsOwnDelayAndTheLoopStartsOver) {
  AnimationSchedule schedule;
  const auto id = schedule.Add({80, 40, 120}, 1000);
  ASSERT_NE(0u, id);
  EXPECT_EQ(0, schedule.Frame(id));
  EXPECT_EQ(80u, schedule.WaitMs(1000));

  struct Step {
    std::uint64_t at;
    int frame;
    bool changed;
  };
  const Step steps[] = {
      {1060, 0, false},  // 20 ms early: too early to coalesce
      {1080, 1, true},  {1120, 2, true}, {1200, 2, false}, {1240, 0, true}, {1320, 1, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    EXPECT_EQ(step.changed ? Ids{id} : Ids{}, schedule.Advance(step.at));
    EXPECT_EQ(step.frame, schedule.Frame(id));
  }
}

TEST(AnimationSchedule, FramesDueWithinAGranuleOfEachOtherChangeOnOneTick) {
  Recorder recorder;
  const auto first = recorder.schedule.Add({80, 80, 80, 80}, 0);
  recorder.now = 6;  // the second bar starts a few milliseconds later
  const auto second = recorder.schedule.Add({80, 80, 80, 80}, 6);

  recorder.RunUntil(2000);

  ASSERT_EQ(2u, recorder.changes.size());
  EXPECT_EQ(recorder.changes[first - 1], recorder.changes[second - 1]) << "one tick changes both";
  EXPECT_EQ(25u, recorder.changes[first - 1].size()) << "a frame every 80 ms for 2 s";
}

TEST(AnimationSchedule, ALaterStartJoinsTheRunningAnimationsChangesAfterItsFirstFrame) {
  Recorder recorder;
  const auto first = recorder.schedule.Add({80, 80, 80, 80}, 0);
  recorder.RunUntil(130);
  const auto second = recorder.schedule.Add({80, 80, 80, 80}, 130);
  // Its own first change would be due at 210 ms; the running one changes at
  // 160 and 240.

  recorder.RunUntil(2000);

  const std::vector<std::uint64_t>& firsts = recorder.changes[first - 1];
  const std::vector<std::uint64_t>& seconds = recorder.changes[second - 1];
  ASSERT_EQ(23u, seconds.size());
  // Changing at 160 would cut its first frame to 30 ms, so it waits for 240 and shows that frame
  // for 110 ms. From 240 to 2000 in steps of 80 makes 23 changes.
  EXPECT_EQ(240u, seconds.front());
  EXPECT_EQ(std::vector<std::uint64_t>(firsts.end() - 23, firsts.end()), seconds);
}

TEST(AnimationSchedule, AnimationsWithDifferentDelaysKeepTheirOwnRates) {
  Recorder recorder;
  recorder.schedule.Add({80, 80}, 0);
  recorder.schedule.Add({100, 100, 100}, 0);

  recorder.RunUntil(6000);

  // 6000 / 80 is 75 and 6000 / 100 is 60, each counting the change at 6000 itself.
  EXPECT_EQ(75u, recorder.changes[0].size());
  EXPECT_EQ(60u, recorder.changes[1].size());
}

TEST(AnimationSchedule, ALateTickShowsTheFrameDueThenAndAStallSkipsWholeLoops) {
  AnimationSchedule schedule;
  const auto id = schedule.Add({100, 100, 100, 100}, 0);

  EXPECT_EQ(Ids{id}, schedule.Advance(250));
  EXPECT_EQ(2, schedule.Frame(id));
  EXPECT_EQ(50u, schedule.WaitMs(250)) << "frame 3 still at 300 ms";

  // The loop lasts 400 ms and 1000000 is 2500 whole loops, which leaves 150 ms: frame 1, with 50
  // ms to go.
  EXPECT_EQ(Ids{id}, schedule.Advance(1000000 + 150));
  EXPECT_EQ(1, schedule.Frame(id));
  EXPECT_EQ(50u, schedule.WaitMs(1000000 + 150));
}

TEST(AnimationSchedule, RemovedAndStillAnimationsAreNotPlayed) {
  AnimationSchedule schedule;
  EXPECT_EQ(0u, schedule.Add({}, 0));
  EXPECT_EQ(0u, schedule.Add({80}, 0));
  EXPECT_TRUE(schedule.Empty());
  EXPECT_FALSE(schedule.WaitMs(0).has_value());

  const auto kept = schedule.Add({80, 80}, 0);
  const auto removed = schedule.Add({50, 50}, 0);
  schedule.Remove(removed);
  schedule.Remove(12345);

  EXPECT_FALSE(schedule.Contains(removed));
  EXPECT_EQ(-1, schedule.Frame(removed));
  // Would be 50 if the removed animation still counted.
  EXPECT_EQ(80u, schedule.WaitMs(0));
  EXPECT_EQ(Ids{kept}, schedule.Advance(80));
}

TEST(AnimationSchedule, DelaysOfZeroDoNotSpin) {
  AnimationSchedule schedule;
  const auto id = schedule.Add({0, 0}, 0);
  EXPECT_EQ(1u, schedule.WaitMs(0));
  schedule.Advance(100);
  // Which of the two frames shows is left open; only a valid one is asked for.
  EXPECT_GE(schedule.Frame(id), 0);
  EXPECT_GT(*schedule.WaitMs(100) + 100, 100u);
}

}  // namespace
