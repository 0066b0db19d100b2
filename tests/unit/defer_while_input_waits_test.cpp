#include "dialog/defer_while_input_waits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One try: the time, whether input was waiting, and whether the work ran.
struct Try {
  std::uint64_t now_ms;
  bool input_pending;
  bool runs;
};

struct StartCase {
  const char* name;
  std::vector<Try> tries;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class DeferWhileInputWaitsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(DeferWhileInputWaitsTest, RunsOnceAndOnlyWhenNoInputWaitsOrItWaitedLongest) {
  DeferWhileInputWaits start;
  const std::vector<Try>& tries = GetParam().tries;
  for (size_t i = 0; i < tries.size(); ++i) {
    EXPECT_EQ(start.ShouldRunNow(tries[i].input_pending, tries[i].now_ms), tries[i].runs) << "try " << i;
  }
}

constexpr std::uint64_t kLongest = DeferWhileInputWaits::kLongestWaitMs;

INSTANTIATE_TEST_SUITE_P(
    Tries, DeferWhileInputWaitsTest,
    ::testing::Values(
        StartCase{"no_input_runs_at_the_first_try", {{5000, false, true}}},
        StartCase{"input_first_then_the_work", {{5000, true, false}, {5010, true, false}, {5020, false, true}}},
        StartCase{"a_held_key_waits_it_out_no_longer_than_the_longest_wait",
                  {{5000, true, false}, {5000 + kLongest - 1, true, false}, {5000 + kLongest, true, true}}},
        StartCase{"the_longest_wait_counts_from_the_first_try_not_from_zero", {{0, true, false}, {kLongest, true, true}}},
        StartCase{"once_only", {{5000, false, true}, {5010, false, false}, {9000, true, false}}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
